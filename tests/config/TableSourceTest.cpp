/*
 * Checks the conversion of a tab-separated source into the table text the game reads, where %^%
 * parts fields and %-% parts records. One test follows a valid source with escapes, blank lines
 * and both kinds of line ending; the other feeds faulty sources and looks for the message. Both go
 * through ToTableText, whose result carries the text, the header, the record count and the errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/TableSource.h"

namespace slingball {
namespace {

// Matches a fragment against any of the errors, so a case need not quote the full message or be
// the first one reported.
bool HasError(const TableSource::Result& r, const std::string& fragment) {
    for (const std::string& e : r.errors)
        if (e.find(fragment) != std::string::npos) return true;
    return false;
}

TEST(TableSourceTest, OneRecordPerLineBecomesTheTableText) {
    auto r = TableSource::ToTableText(
        "key\ttext\r\na\tfirst\\nline\r\n\nb\t\nc\tback\\\\slash\ttab\\t\n");
    // "c" has three cells under a two-column header.
    EXPECT_TRUE(HasError(r, "line 5: 3 fields where the header has 2"));

    // The same source with a space in place of the surplus tab. The escape \t remains two
    // characters until the cells are split, so it yields a tab inside the field instead of a new
    // cell.
    r = TableSource::ToTableText(
        "key\ttext\r\na\tfirst\\nline\r\n\nb\t\nc\tback\\\\slash tab\\t\n");
    ASSERT_TRUE(r.Ok()) << r.errors.front();
    EXPECT_EQ(r.header, (std::vector<std::string>{"key", "text"}));
    EXPECT_EQ(r.recordCount, 3u);
    // The record "b" has an empty second field and so ends in %^%, directly followed by the %-% of
    // the next record.
    EXPECT_EQ(r.text, "a%^%first\nline%-%b%^%%-%c%^%back\\slash tab\t");
}

TEST(TableSourceTest, FaultsNameTheLine) {
    // The last two cases have fields that are harmless alone but not when joined. "x%^" and "%y"
    // become "x%^%^%%y", where the first %^% starts one character after the x and would shift the
    // cut; the final case does the same with %-% across two records.
    const struct {
        const char* tsv;
        const char* error;
    } cases[] = {
        {"", "the header line is missing"},
        {"name\ttext\na\tb\n", "line 1: the header must begin with \"key\""},
        {"key\ttext\na\tb\\q\n", "line 2: column \"text\": unknown escape \"\\q\""},
        {"key\ttext\na\tb\\\n", "line 2: column \"text\": a backslash ends the field"},
        {"key\ttext\na\t50%^%\n", "line 2: column \"text\": a field cannot hold"},
        {"key\ttext\na\tx%-%y\n", "a field cannot hold"},
        {"key\ttext\tmore\na\tx%^\t%y\n", "line 2: the fields run into a separator"},
        {"key\ttext\na\tb\nc\tx%-\nd\t%y\n", "the fields run into a separator"},
    };
    for (const auto& c : cases) {
        auto r = TableSource::ToTableText(c.tsv);
        EXPECT_FALSE(r.Ok()) << c.tsv;
        EXPECT_TRUE(HasError(r, c.error))
            << c.tsv << " -> " << (r.errors.empty() ? "" : r.errors.front());
    }
}

}  // namespace
}  // namespace slingball
