// SPDX-License-Identifier: GPL-3.0-or-later
#include "PointList.h"

#include <charconv>

namespace malvoren {

namespace {
bool isControlOrSpace(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool parseInt(std::string_view text, int32_t& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first == last) return false;
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last;
}
} // namespace

std::string_view trimControl(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isControlOrSpace(text[begin]))
        ++begin;
    while (end > begin && isControlOrSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

void appendPointItem(std::string& text, int32_t x, int32_t y) {
    char item[24]; // "-2147483648,-2147483648"
    char* end = std::to_chars(item, item + 11, x).ptr;
    *end = ',';
    end = std::to_chars(end + 1, item + sizeof item, y).ptr;
    text.append(item, end);
}

std::string pointItem(int32_t x, int32_t y) {
    std::string item;
    appendPointItem(item, x, y);
    return item;
}

void appendPoint(std::string& list, int32_t x, int32_t y) {
    if (trimControl(list).empty())
        list.clear();
    else
        list += '|';
    appendPointItem(list, x, y);
}

void setchilds(std::vector<std::string>& list, std::string_view text) {
    list.clear();
    text = trimControl(text);
    if (text.empty()) return;
    size_t start = 0;
    for (size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', start)) {
        list.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    if (start < text.size()) list.emplace_back(text.substr(start));
}

bool parsePointItem(std::string_view item, int32_t& x, int32_t& y) {
    const size_t comma = item.find(',');
    if (comma == std::string_view::npos) return false;
    return parseInt(item.substr(0, comma), x) && parseInt(item.substr(comma + 1), y);
}

} // namespace malvoren
