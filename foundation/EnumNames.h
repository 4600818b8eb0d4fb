#pragma once

#include <array>
#include <string_view>
#include <utility>

// The declared values of an enumeration with their names, in declaration order; GameHelper's ToEnum
// and RandomEnum read them. Specialise once per enumeration, next to it:
//     template <> struct EnumNames<RewardType> {
//         static constexpr std::array<EnumEntry<RewardType>, 2> values{{{RewardType::NONE, "NONE"}, ...}};
//     };
template <class T>
struct EnumNames;

template <class T>
using EnumEntry = std::pair<T, std::string_view>;
