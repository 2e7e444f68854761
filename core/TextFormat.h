#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace slingball {

// Fills the placeholders of a string-table text: "{n}" takes argument n (whole numbers without a
// fraction, others with up to 7 significant digits, as single-precision values read), "{n:00}"
// pads a whole number to as many digits as there are zeros. A placeholder without its argument
// stays as written.
std::string FormatText(std::string_view pattern, std::initializer_list<double> args);

// The string-table text of `key` with its placeholders filled and "/n" turned into line breaks;
// `key` itself (with a warning in the log) when the table lacks it.
std::string StringText(std::string_view key, std::initializer_list<double> args = {});

}  // namespace slingball
