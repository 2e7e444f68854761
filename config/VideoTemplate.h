#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/Table.h"

namespace slingball {

// The description of each rewarded-video offer for the ad report. Key: the video type.
class VideoTemplate : public Table<VideoTemplate> {
public:
    static constexpr std::string_view kAssetName = "VideoTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<VideoTemplate>>& Columns();

    // Row number; not reported.
    std::string no;
    // Reported as "main_scene".
    std::string main_scene;
    // Reported as "sub_scene".
    std::string sub_scene;
    // Reported as "ad_type".
    std::string ad_type;
    // Reported as "reward_type".
    std::string reward_type;
    // Reported as "reward_name".
    std::string reward_name;
    // Reported as "reward_num" when the caller gives no amount.
    int32_t reward_num = 0;
};

}  // namespace slingball
