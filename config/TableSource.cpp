/*
 * Turns tab-separated lines into the joined table text, then reads that text back to see that the
 * fields survived. Lines cuts the source, the first non-empty line becomes the header, and later
 * lines are unescaped cell by cell and appended. Errors are collected instead of ending the run,
 * so one pass can report several bad rows. The read-back needs complete records and so runs only
 * when no error was found before it.
 */
#include "config/TableSource.h"

#include "config/FieldParse.h"

namespace slingball {
namespace {

// The returned views point into `tsv`, so the caller's text must outlive them. Lines that end up
// empty stay in the list, because the caller counts them for its line numbers.
std::vector<std::string_view> Lines(std::string_view tsv) {
    std::vector<std::string_view> lines = FieldParse::Split(tsv, "\n");
    for (std::string_view& line : lines)
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return lines;
}

// Resolves the escapes of one field; false with `error` set on a bad escape.
bool Unescape(std::string_view field, std::string& out, std::string& error) {
    // The caller reuses one string for all fields, so text from the field before must go first.
    out.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // Checked before the `++i` below, which would otherwise read past the end of the field.
        if (i + 1 == field.size()) {
            error = "a backslash ends the field";
            return false;
        }
        // Consuming the second character here keeps it from starting another escape: two
        // backslashes and an n give a backslash and an n, not a line break.
        char e = field[++i];
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                error = std::string("unknown escape \"\\") + e + "\"";
                return false;
        }
    }
    return true;
}

}  // namespace

TableSource::Result TableSource::ToTableText(std::string_view tsv) {
    Result result;
    std::vector<std::string_view> lines = Lines(tsv);
    size_t lineNo = 0;
    bool haveHeader = false;
    std::string field;
    std::string error;
    std::vector<std::vector<std::string>> records;  // for the round-trip check
    std::vector<size_t> recordLines;
    for (std::string_view line : lines) {
        ++lineNo;
        if (line.empty()) continue;
        std::vector<std::string_view> cells = FieldParse::Split(line, "\t");
        std::string where = "line " + std::to_string(lineNo) + ": ";
        if (!haveHeader) {
            haveHeader = true;
            for (std::string_view cell : cells) result.header.emplace_back(cell);
            if (result.header.empty() || result.header.front() != "key")
                result.errors.push_back(where + "the header must begin with \"key\"");
            continue;
        }
        if (cells.size() != result.header.size()) {
            result.errors.push_back(where + std::to_string(cells.size()) +
                                    " fields where the header has " +
                                    std::to_string(result.header.size()));
            continue;
        }
        // `recordCount` grows at the end of the loop body, so it is still 0 for the first record
        // and no separator leads the text.
        if (result.recordCount > 0) result.text += FieldParse::kRecordSeparator;
        records.emplace_back();
        recordLines.push_back(lineNo);
        for (size_t c = 0; c < cells.size(); ++c) {
            if (!Unescape(cells[c], field, error)) {
                result.errors.push_back(where + "column \"" + result.header[c] + "\": " + error);
                // This leaves the record one field short, which does no harm: the error just added
                // makes the function return before the comparison.
                continue;
            }
            if (field.find(FieldParse::kFieldSeparator) != std::string::npos ||
                field.find(FieldParse::kRecordSeparator) != std::string::npos) {
                result.errors.push_back(where + "column \"" + result.header[c] +
                                        "\": a field cannot hold \"%^%\" or \"%-%\"");
            }
            if (c > 0) result.text += FieldParse::kFieldSeparator;
            result.text += field;
            records.back().push_back(field);
        }
        ++result.recordCount;
    }
    if (!haveHeader) result.errors.push_back("line 1: the header line is missing");
    if (!result.Ok()) return result;

    // A field may end or begin with part of a separator ("x%^" followed by "%^%"); only reading
    // the text back shows whether every field survives.
    std::vector<std::vector<std::string_view>> back = FieldParse::SplitRecords(result.text);
    for (size_t r = 0; r < records.size(); ++r) {
        bool same = r < back.size() && back[r].size() == records[r].size();
        for (size_t c = 0; same && c < records[r].size(); ++c) same = back[r][c] == records[r][c];
        if (!same) {
            result.errors.push_back("line " + std::to_string(recordLines[r]) +
                                    ": the fields run into a separator of the table text");
            // One swallowed separator can shift all later records, so further messages would only
            // repeat the first cause.
            break;
        }
    }
    return result;
}

}  // namespace slingball
