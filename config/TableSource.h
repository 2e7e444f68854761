#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace slingball {

// The editable source of a table: a TSV file with a header line of column names ("key" first)
// and one record per line. Inside a field, "\n" stands for a line break, "\t" for a tab, "\r" for
// a carriage return and "\\" for a backslash; any other backslash sequence is an error. Empty
// lines are skipped and a trailing carriage return (CRLF files) is ignored.
class TableSource {
public:
    struct Result {
        std::vector<std::string> header;  // the column names of the first line
        size_t recordCount = 0;
        std::string text;  // the table text ("%^%" between fields, "%-%" between records)
        std::vector<std::string> errors;  // "line N: what is wrong"; the text is unusable when any
        bool Ok() const { return errors.empty(); }
    };

    // Turns a TSV source into the table text. A row whose field count differs from the header's,
    // a field holding a separator of the table text format and a bad escape are errors.
    static Result ToTableText(std::string_view tsv);
};

}  // namespace slingball
