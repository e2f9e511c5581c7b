#include "app/scenario_json.hpp"

#include <cstddef>

namespace drownlight::scenario {

namespace {

// The well-formed UTF-8 sequences by their first byte: how long they are and the range of the
// second byte (the others are 80 to BF). Anything else (a stray continuation byte, C0, C1, F5 to
// FF) starts no sequence.
struct Utf8Lead {
    unsigned char first, last;
    std::size_t length;
    unsigned char low, high;
};
constexpr Utf8Lead kUtf8Leads[] = {
    {0xc2, 0xdf, 2, 0x80, 0xbf}, {0xe0, 0xe0, 3, 0xa0, 0xbf}, {0xe1, 0xec, 3, 0x80, 0xbf},
    {0xed, 0xed, 3, 0x80, 0x9f}, {0xee, 0xef, 3, 0x80, 0xbf}, {0xf0, 0xf0, 4, 0x90, 0xbf},
    {0xf1, 0xf3, 4, 0x80, 0xbf}, {0xf4, 0xf4, 4, 0x80, 0x8f},
};

// The bytes of `text` from `at` that form one character: (length, true) for a whole sequence;
// (length of the broken beginning, false) when it is not UTF-8, so that the caller replaces
// that beginning with one U+FFFD, as Unicode recommends.
std::pair<std::size_t, bool> Utf8Character(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    for (const Utf8Lead& l : kUtf8Leads) {
        if (lead < l.first || lead > l.last) continue;
        std::size_t n = 1;
        for (; n < l.length && at + n < text.size(); ++n) {
            const auto next = static_cast<unsigned char>(text[at + n]);
            const bool fits =
                n == 1 ? next >= l.low && next <= l.high : next >= 0x80 && next <= 0xbf;
            if (!fits) break;
        }
        return {n, n == l.length};
    }
    return {1, false};
}

}  // namespace

std::string Str(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const auto [length, whole] = Utf8Character(text, i);
            out += whole ? text.substr(i, length) : "\\ufffd";
            i += length - 1;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xf];
                    out += hex[c & 0xf];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string Num(long long value) {
    return std::to_string(value);
}

std::string Bool(bool value) {
    return value ? "true" : "false";
}

std::string Obj(const Members& members) {
    std::string out = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) out += ", ";
        out += Str(members[i].first) + ": " + members[i].second;
    }
    return out + "}";
}

std::string Arr(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += items[i];
    }
    return out + "]";
}

}  // namespace drownlight::scenario
