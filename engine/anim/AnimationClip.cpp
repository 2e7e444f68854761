/*
 * Turns JSON clip files into animation clips and answers what a track holds at a given time. A
 * loader registered at start-up reads the file and passes it to FromJson, which has each track and
 * event parsed on its own, so one bad entry is logged and left out while the rest of the clip
 * survives. A track stores its key times next to a parallel list of values, flags or sprite
 * frames, the list depending on the animated property. Parsing leaves times in ascending order,
 * and Sample and KeyAt depend on that because they search by bisection.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Ties a property's spelling in the file to its enum value. The position of a letter in channels
// is the channel number, so the order of the letters matters.
struct PropertyName {
    const char* name;
    AnimatedProperty property;
    const char* channels;  // suffix letters allowed after "."
};

constexpr PropertyName kProperties[] = {
    {"localPosition", AnimatedProperty::LocalPosition, "xyz"},
    {"localScale", AnimatedProperty::LocalScale, "xyz"},
    {"localEulerAngles", AnimatedProperty::LocalEulerAngles, "xyz"},
    {"color", AnimatedProperty::Color, "rgba"},
    {"alpha", AnimatedProperty::Alpha, ""},
    {"active", AnimatedProperty::Active, ""},
    {"sprite", AnimatedProperty::Sprite, ""},
    {"fillAmount", AnimatedProperty::FillAmount, ""},
};

// Splits the text at the first dot. "color.g" gives the Color property with channel 1, while plain
// "color" gives channel -1, meaning the whole value. A property with no channel letters, such as
// "alpha", refuses any suffix.
bool ParseProperty(const std::string& text, AnimationTrack& track, std::string& error) {
    const size_t dot = text.find('.');
    const std::string base = text.substr(0, dot);
    for (const PropertyName& p : kProperties) {
        if (base != p.name) continue;
        track.property = p.property;
        track.channel = -1;
        if (dot == std::string::npos) return true;
        const std::string suffix = text.substr(dot + 1);
        const char* at = suffix.size() == 1 ? std::strchr(p.channels, suffix[0]) : nullptr;
        // strchr also finds the terminating zero of the letter list, so a suffix consisting of a
        // zero character would pass without the second test.
        if (!at || suffix[0] == '\0') {
            error = "property '" + text + "' has an unknown part '" + suffix + "'";
            return false;
        }
        track.channel = static_cast<int>(at - p.channels);
        return true;
    }
    error = "unknown property '" + text + "'";
    return false;
}

bool ReadNumber(const nlohmann::json& j, float& out, std::string& error) {
    if (!ReadJsonNumber(j, out, error)) {
        error = "expected a finite number";
        return false;
    }
    return true;
}

// Appends one entry to exactly one of flags, frames or values, chosen by the property.
// ParseProperty must therefore have filled in property and channel first.
bool ReadKeyValue(const nlohmann::json& j, AnimationTrack& track, std::string& error) {
    switch (track.property) {
        case AnimatedProperty::Active:
            if (!j.is_boolean()) {
                error = "expected true or false";
                return false;
            }
            track.flags.push_back(j.get<bool>());
            return true;
        case AnimatedProperty::Sprite:
            // The sprite reference is kept as raw JSON and is not checked here.
            track.frames.push_back(j);
            return true;
        case AnimatedProperty::Alpha:
        case AnimatedProperty::FillAmount: {
            float v;
            if (!ReadNumber(j, v, error)) return false;
            track.values.emplace_back(v, 0, 0, 0);
            return true;
        }
        case AnimatedProperty::Color: {
            if (track.channel >= 0) {
                float v;
                if (!ReadNumber(j, v, error)) return false;
                // A single channel's number sits in the first component, whichever channel it is:
                // 0.5 for "color.g" is stored as (0.5, 0, 0, 0), and track.channel tells where it
                // belongs.
                track.values.emplace_back(v, 0, 0, 0);
                return true;
            }
            Color c;
            if (!ReadColor(j, c, error)) return false;
            track.values.emplace_back(c.r, c.g, c.b, c.a);
            return true;
        }
        default: {
            if (track.channel >= 0) {
                float v;
                if (!ReadNumber(j, v, error)) return false;
                track.values.emplace_back(v, 0, 0, 0);
                return true;
            }
            // A missing z is 0, or 1 for a scale.
            float xyz[3] = {0, 0, track.property == AnimatedProperty::LocalScale ? 1.f : 0.f};
            if (!ReadFloats(j, xyz, 3, 2, error)) return false;
            track.values.emplace_back(xyz[0], xyz[1], xyz[2], 0);
            return true;
        }
    }
}

// On false the track may be half filled, and FromJson throws it away. On true it has at least one
// key, and times is as long as the one list that ReadKeyValue fills.
bool ReadTrack(const nlohmann::json& j, AnimationTrack& track, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    // The contains test has to come first, because operator[] on a const JSON object requires the
    // key to exist.
    if (j.contains("path")) {
        if (!j["path"].is_string()) {
            error = "'path' must be a text";
            return false;
        }
        track.path = j["path"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string()) {
        error = "needs a 'property' text";
        return false;
    }
    if (!ParseProperty(j["property"].get<std::string>(), track, error)) return false;
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
        error = "needs a non-empty 'keys' list";
        return false;
    }
    std::vector<std::pair<float, size_t>> order;
    const auto& keys = j["keys"];
    for (size_t k = 0; k < keys.size(); ++k) {
        const auto& key = keys[k];
        float t;
        if (!key.is_object() || !key.contains("t") || !ReadNumber(key["t"], t, error) ||
            !key.contains("value")) {
            error = "key " + std::to_string(k) + ": needs a time 't' and a 'value'";
            return false;
        }
        if (!ReadKeyValue(key["value"], track, error)) {
            error = "key " + std::to_string(k) + ": " + error;
            return false;
        }
        // The time is added only after its value was read, which keeps both lists in step.
        track.times.push_back(t);
        order.emplace_back(t, k);
    }
    // Keys out of order are sorted by time.
    if (!std::is_sorted(track.times.begin(), track.times.end())) {
        // The sort moves pairs of time and original index, and the lists are then rebuilt from
        // those. Times 2, 0, 1 give the indices 1, 2, 0, so the first sorted key takes its value
        // from old key 1. Being stable, it keeps keys with equal times in file order, which lets
        // two keys at one time form a jump.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // A copy is needed because entries are read from the old positions while the new ones are
        // written.
        AnimationTrack sorted = track;
        for (size_t k = 0; k < order.size(); ++k) {
            size_t from = order[k].second;
            sorted.times[k] = track.times[from];
            if (!track.values.empty()) sorted.values[k] = track.values[from];
            if (!track.frames.empty()) sorted.frames[k] = track.frames[from];
            if (!track.flags.empty()) sorted.flags[k] = track.flags[from];
        }
        track = std::move(sorted);
    }
    return true;
}

bool ReadEvent(const nlohmann::json& j, AnimationEvent& event, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    if (!j.contains("time") || !ReadNumber(j["time"], event.time, error)) {
        error = "needs a finite 'time'";
        return false;
    }
    if (!j.contains("function") || !j["function"].is_string() ||
        j["function"].get<std::string>().empty()) {
        error = "needs a 'function' name";
        return false;
    }
    event.function = j["function"].get<std::string>();
    int given = 0;
    if (j.contains("string")) {
        if (!j["string"].is_string()) {
            error = "'string' must be a text";
            return false;
        }
        event.argument = j["string"].get<std::string>();
        ++given;
    }
    if (j.contains("int")) {
        int value = 0;
        std::string unfit;
        // The type test refuses 2.0, which JSON holds as a float, and the read refuses a whole
        // number outside the range of int, such as 3000000000. The reader's own message goes into
        // unfit and is dropped for the one below.
        if (!j["int"].is_number_integer() || !ReadJsonNumber(j["int"], value, unfit)) {
            error = "'int' must be a whole number that an int holds";
            return false;
        }
        event.argument = value;
        ++given;
    }
    if (j.contains("float")) {
        float v;
        if (!ReadNumber(j["float"], v, error)) {
            error = "'float' must be a finite number";
            return false;
        }
        event.argument = v;
        ++given;
    }
    // An event carries at most one argument. With none given, it keeps the argument it was
    // constructed with.
    if (given > 1) {
        error = "has more than one of 'string', 'int' and 'float'";
        return false;
    }
    return true;
}

std::shared_ptr<Asset> LoadClipFile(const std::filesystem::path& file, std::string_view,
                                    std::string& error) {
    nlohmann::json j = ReadJsonFile(file, error);
    // A discarded value is how ReadJsonFile signals failure; null is passed on together with its
    // error.
    if (j.is_discarded()) return nullptr;
    return AnimationClip::FromJson(j, file.string(), error);
}

// The constructor of this constant registers the loader during static initialisation, so no other
// code has to call for it.
struct ClipLoader {
    ClipLoader() { Resources::RegisterLoader(typeid(AnimationClip), ".anim.json", LoadClipFile); }
} const kClipLoader;

}  // namespace

// Blends linearly between the two keys around t and holds the first or last value outside them.
// With times 0 and 2 and values 10 and 20, t = 0.5 gives a fraction of 0.25 and the value 12.5.
// Tracks of flags or sprites have no values and give zero.
Vector4 AnimationTrack::Sample(float t) const {
    if (values.empty()) return Vector4(0);
    if (t <= times.front()) return values.front();
    if (t >= times.back()) return values.back();
    // The two tests above ensure that t lies strictly between the first and last times, so hi is
    // at least 1 and still a valid index. At a time shared by two keys, lo is the later of them,
    // so the value after the jump applies.
    const size_t hi = std::upper_bound(times.begin(), times.end(), t) - times.begin();
    const size_t lo = hi - 1;
    const float span = times[hi] - times[lo];
    const float f = span > 0 ? (t - times[lo]) / span : 1.f;
    return values[lo] + (values[hi] - values[lo]) * f;
}

// Gives the last key at or before t, for properties that switch instead of blending. With times 0,
// 1 and 3, t = 2.5 gives key 1. A time before the first key gives 0, and so does a track without
// keys, where 0 is no valid index.
size_t AnimationTrack::KeyAt(float t) const {
    const size_t after = std::upper_bound(times.begin(), times.end(), t) - times.begin();
    return after == 0 ? 0 : after - 1;
}

// Faults in the clip's own fields, such as a negative length or a 'tracks' that is no list, reject
// the whole clip with null and error set. Missing fields keep the defaults of a new clip.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j,
                                                       std::string_view source,
                                                       std::string& error) {
    if (!j.is_object()) {
        error = "an animation clip must be a JSON object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    if (j.contains("length")) {
        if (!ReadNumber(j["length"], clip->length, error) || clip->length < 0) {
            error = "'length' must be a number of seconds, 0 or more";
            return nullptr;
        }
    }
    if (!ReadJsonField(j, "loop", clip->loop, error)) return nullptr;
    const std::string where = "AnimationClip: " + std::string(source) + ": ";
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) {
            error = "'tracks' must be a list";
            return nullptr;
        }
        for (size_t i = 0; i < j["tracks"].size(); ++i) {
            AnimationTrack track;
            // Kept apart from error, so an entry that is left out does not leave an error message
            // behind for a clip that loads.
            std::string fault;
            if (ReadTrack(j["tracks"][i], track, fault))
                clip->tracks.push_back(std::move(track));
            else
                Log::Error(where + "track " + std::to_string(i) + ": " + fault + "; left out");
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) {
            error = "'events' must be a list";
            return nullptr;
        }
        for (size_t i = 0; i < j["events"].size(); ++i) {
            AnimationEvent event;
            std::string fault;
            if (ReadEvent(j["events"][i], event, fault))
                clip->events.push_back(std::move(event));
            else
                Log::Error(where + "event " + std::to_string(i) + ": " + fault + "; left out");
        }
        // Events may stand in any order in the file. The stable sort puts them in order of time
        // and keeps those at the same time in file order.
        std::stable_sort(
            clip->events.begin(), clip->events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace engine
