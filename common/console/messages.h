// The messages of a kind of failure as a table: for each reason of its
// Problem enum (none excepted) the text and which of the failure's fields
// fill it, Fields an enum of the table's own. A table lists the reasons in
// the enum's order, its last the enum's last (`last`): messagetable checks
// both when the program is built, so that no reason goes without its text.
#pragma once

#include <cstddef>

template <typename Problem, typename Fields> struct Message {
    Problem problem;
    const char* text;
    Fields fields;
};

template <typename Problem, typename Fields, std::size_t N>
constexpr bool messagetable(const Message<Problem, Fields> (&table)[N], Problem last)
{
    for (std::size_t k = 0; k < N; ++k) {
        if (static_cast<std::size_t>(table[k].problem) != k + 1) {
            return false;
        }
    }
    return table[N - 1].problem == last;
}

// The message of the reason `problem` (not none) in a checked table.
template <typename Problem, typename Fields, std::size_t N>
constexpr const Message<Problem, Fields>& messageof(const Message<Problem, Fields> (&table)[N], Problem problem)
{
    return table[static_cast<std::size_t>(problem) - 1];
}
