#pragma once
// The binding's tables of library records: owned by vectors, read by the rest
// of the program through a pointer and a count.
#include <cstdint>
#include <new>
#include <vector>

// Empties the table and gives its memory back.
template <typename Record>
void ReleaseTable(std::vector<Record>& table)
{
    std::vector<Record>().swap(table);
}

// Sizes the table for count zeroed records. Records that cannot be allocated
// leave the table empty and give false: the binding never throws.
template <typename Record>
bool SizeTable(std::vector<Record>& table, std::uint32_t count)
{
    try {
        table.assign(count, Record{});
        return true;
    } catch (const std::bad_alloc&) {
        ReleaseTable(table);
        return false;
    }
}

// Reads a table the library counts with a null array and then fills. The
// count asked for sizes the table: the fill's answer is not looked at. Returns
// that count; the table holds as many records, or none when they could not be
// allocated (and nothing was filled).
template <typename Record>
std::uint32_t ReadTable(std::uint32_t (*query)(Record*), std::vector<Record>& table)
{
    ReleaseTable(table);
    const std::uint32_t count = query(nullptr);
    if (count != 0 && SizeTable(table, count))
        query(table.data());
    return count;
}

// The table's records as its readers see them: null when it holds none.
template <typename Record>
Record* TableRecords(std::vector<Record>& table)
{
    return table.empty() ? nullptr : table.data();
}

// Gives the readers the table's records and their count.
template <typename Record>
void PublishTable(std::vector<Record>& table, Record*& records, std::uint32_t& count)
{
    records = TableRecords(table);
    count = static_cast<std::uint32_t>(table.size());
}
