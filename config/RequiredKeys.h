#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace slingball {

// A key that the game's code asks a table for by name and expects to exist.
struct RequiredKey {
    std::string_view table;  // a table name; "StringTemplate" means both string tables
    std::string key;
    std::string_view askedBy;  // the class that asks, so a stale entry can be traced
};

// Every key that code asks for by name. Code that looks up a fixed key (or a fixed family of keys)
// lists it in RequiredKeys.cpp, in the section of its class; `slingball validate-assets` checks
// that the shipped tables hold all of them.
const std::vector<RequiredKey>& RequiredKeys();

}  // namespace slingball
