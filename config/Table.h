#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "config/FieldParse.h"

namespace slingball {

class StringTemplate;

// How one column of a table turns its field into a record member.
enum class FieldKind {
    Text,           // taken verbatim
    Int,            // FieldParse::Int
    Float,          // FieldParse::Float
    Bool,           // FieldParse::Bool
    StringRefList,  // "," list of string-table keys, resolved when the record is built
    Unused,         // present in the text, read by nobody
};

// One column after the key: its name (the header of the editable source) and the member it fills.
template <class R>
struct Column {
    std::string_view name;
    FieldKind kind = FieldKind::Unused;
    std::string R::*text = nullptr;
    int32_t R::*integer = nullptr;
    float R::*real = nullptr;
    bool R::*boolean = nullptr;
    std::vector<const StringTemplate*> R::*refList = nullptr;
    const StringTemplate* R::*refFirst = nullptr;  // the first entry of the list, or none
};

template <class R>
Column<R> Col(std::string_view name, std::string R::*member) {
    Column<R> c{name, FieldKind::Text};
    c.text = member;
    return c;
}
template <class R>
Column<R> Col(std::string_view name, int32_t R::*member) {
    Column<R> c{name, FieldKind::Int};
    c.integer = member;
    return c;
}
template <class R>
Column<R> Col(std::string_view name, float R::*member) {
    Column<R> c{name, FieldKind::Float};
    c.real = member;
    return c;
}
template <class R>
Column<R> Col(std::string_view name, bool R::*member) {
    Column<R> c{name, FieldKind::Bool};
    c.boolean = member;
    return c;
}
template <class R>
Column<R> Col(std::string_view name, std::vector<const StringTemplate*> R::*list,
              const StringTemplate* R::*first) {
    Column<R> c{name, FieldKind::StringRefList};
    c.refList = list;
    c.refFirst = first;
    return c;
}
template <class R>
Column<R> UnusedCol(std::string_view name) {
    return Column<R>{name, FieldKind::Unused};
}

// The string-table record of `key`, or none. Defined with StringTemplate; records with string
// reference lists resolve their keys through it while they are built.
const StringTemplate* FindStringRecord(std::string_view key);

// Data errors found while a table text is turned into records; each writes one error line that
// names the table, the record number (1-based, in text order) and the key.
void ReportShortRecord(std::string_view table, size_t number, std::string_view key,
                       size_t fieldCount, size_t expected);
void ReportDuplicateKey(std::string_view table, size_t number, std::string_view key);
void ReportEmptyRecord(std::string_view table, size_t number);

template <class T>
class Table;

// The parsed records of one table: found by key, enumerated in the order of the text.
template <class T>
class TableMap {
public:
    const T* Find(std::string_view key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : it->second;
    }
    bool Contains(std::string_view key) const { return mIndex.contains(key); }
    size_t Count() const { return mOrder.size(); }
    size_t size() const { return mOrder.size(); }
    bool empty() const { return mOrder.empty(); }
    const T* At(size_t index) const { return mOrder[index]; }
    const std::vector<const T*>& Records() const { return mOrder; }
    auto begin() const { return mOrder.begin(); }
    auto end() const { return mOrder.end(); }

private:
    friend class Table<T>;
    void Clear() {
        mOrder.clear();
        mIndex.clear();
    }
    // False (and nothing added) when the key is already present.
    bool Add(const T* record) {
        if (!mIndex.emplace(std::string_view(record->key), record).second) return false;
        mOrder.push_back(record);
        return true;
    }

    std::vector<const T*> mOrder;
    std::unordered_map<std::string_view, const T*> mIndex;  // views into the records' keys
};

namespace detail {

template <class K>
void AppendKeyText(std::string& out, const K& key) {
    using D = std::decay_t<K>;
    static_assert(!std::is_same_v<D, bool> && !std::is_same_v<D, char> && !std::is_enum_v<D>,
                  "table keys are integers or texts; pass an enumeration by its name");
    if constexpr (std::is_integral_v<D>) {
        out += std::to_string(key);
    } else {
        static_assert(std::is_convertible_v<const K&, std::string_view>,
                      "table keys are integers or texts");
        out += std::string_view(key);
    }
}

void RunConfigInitialize();  // ConfigManager::Initialize, without including it here

}  // namespace detail

// The common part of every table class. T is the record type; it derives from Table<T> and
// provides `static constexpr std::string_view kAssetName` and
// `static const std::vector<Column<T>>& Columns()` (the columns after the key, in text order).
//
// Process-wide state per table: the raw text, whether it has been parsed, and the parsed records.
// The first lookup of any table fetches every table's text (ConfigManager::Initialize); each table
// is parsed at its own first lookup. Records are never freed while the game runs: a pointer handed
// out stays valid and unchanged for the life of the process, even if the text is replaced and
// parsed again (only ResetForTests frees them).
template <class T>
class Table {
public:
    // Column 0 of every table.
    std::string key;

    // Stores the raw text and marks the table unparsed. `sourceName` names the asset in data
    // error lines (the string table comes from one of two assets); the table name by default.
    static void SetSerializeCsv(std::string csv, std::string sourceName = {}) {
        State& s = S();
        s.sCSV = std::move(csv);
        s.sourceName = std::move(sourceName);
        s.sInitialized = false;
    }

    // Parses the raw text into records unless that has been done.
    static void Serialize() {
        State& s = S();
        if (s.sInitialized) return;
        detail::RunConfigInitialize();  // the very first lookup of any table fetches all texts
        s.sInitialized = true;
        s.msData.Clear();
        std::string_view table = s.sourceName.empty() ? T::kAssetName : s.sourceName;
        const auto& columns = T::Columns();
        auto records = FieldParse::SplitRecords(s.sCSV);
        for (size_t i = 0; i < records.size(); ++i) {
            const auto& fields = records[i];
            size_t number = i + 1;
            if (fields.size() == 1 && fields[0].empty()) {
                ReportEmptyRecord(table, number);
                continue;
            }
            if (fields.size() < columns.size() + 1)
                ReportShortRecord(table, number, fields[0], fields.size(), columns.size() + 1);
            auto record = std::make_unique<T>();
            record->key = std::string(fields[0]);
            for (size_t c = 0; c < columns.size(); ++c) {
                std::string_view value = c + 1 < fields.size() ? fields[c + 1] : std::string_view();
                Fill(*record, columns[c], value);
            }
            if (s.msData.Contains(record->key)) {
                ReportDuplicateKey(table, number, record->key);
                continue;
            }
            s.msData.Add(record.get());
            s.records.push_back(std::move(record));
        }
    }

    // The record whose key is the keys' text forms joined with ":" (Tem(3, 2) finds "3:2"), or
    // none. Keys are integers or texts.
    template <class... K>
    static const T* Tem(const K&... keys) {
        static_assert(sizeof...(K) >= 1, "Tem needs at least one key");
        Serialize();
        std::string text;
        ((detail::AppendKeyText(text, keys), text += ':'), ...);
        text.pop_back();  // the ":" after the last key
        return S().msData.Find(text);
    }

    // Every record, in text order, whose key followed by ":" begins with each key's text form
    // followed by ":": Lis(3) gives "3", "3:1" and "3:2" but not "30:1". No keys give every record.
    template <class... K>
    static std::vector<const T*> Lis(const K&... keys) {
        Serialize();
        const auto& records = S().msData.Records();
        if constexpr (sizeof...(K) == 0) {
            return records;
        } else {
            std::string prefix;
            ((detail::AppendKeyText(prefix, keys), prefix += ':'), ...);
            std::vector<const T*> found;
            for (const T* record : records)
                if (KeyHasPrefix(record->key, prefix)) found.push_back(record);
            return found;
        }
    }

    // The whole table, in text order.
    static const TableMap<T>& Dic() {
        Serialize();
        return S().msData;
    }

    // The raw text last stored, and whether it has been parsed (for tests and tools).
    static const std::string& Csv() { return S().sCSV; }
    static bool IsParsed() { return S().sInitialized; }

    // For tests only: forget the text and free every record, as at process start. Every record
    // handed out before is gone; so are the string records that other tables' records point to,
    // which is why tests reset all tables together (ConfigManager::ResetForTests).
    static void ResetForTests() {
        State& s = S();
        s.sCSV.clear();
        s.sourceName.clear();
        s.sInitialized = false;
        s.msData.Clear();
        s.records.clear();
    }

private:
    struct State {
        TableMap<T> msData;
        std::string sCSV;
        std::string sourceName;
        bool sInitialized = false;
        std::vector<std::unique_ptr<T>> records;  // every record ever built; never shrinks
    };
    static State& S() {
        static State state;
        return state;
    }

    // (key + ":").starts_with(prefix), where prefix ends with ":".
    static bool KeyHasPrefix(std::string_view key, std::string_view prefix) {
        if (key.size() + 1 < prefix.size()) return false;
        if (key.size() + 1 == prefix.size()) return prefix.substr(0, key.size()) == key;
        return key.substr(0, prefix.size()) == prefix;
    }

    static void Fill(T& record, const Column<T>& column, std::string_view value) {
        switch (column.kind) {
            case FieldKind::Text:
                record.*column.text = std::string(value);
                break;
            case FieldKind::Int:
                record.*column.integer = FieldParse::Int(value);
                break;
            case FieldKind::Float:
                record.*column.real = FieldParse::Float(value);
                break;
            case FieldKind::Bool:
                record.*column.boolean = FieldParse::Bool(value);
                break;
            case FieldKind::StringRefList: {
                auto& list = record.*column.refList;
                list.clear();
                for (std::string_view item : FieldParse::ListItems(value))
                    list.push_back(FindStringRecord(item));  // a missing key stays as none
                record.*column.refFirst = list.empty() ? nullptr : list.front();
                break;
            }
            case FieldKind::Unused:
                break;
        }
    }
};

}  // namespace slingball
