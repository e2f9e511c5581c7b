// A small strict JSON reader for checking what drownlight-sim prints: objects keep their keys in
// the order written, so tests can check order as well as content.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drownlight::testing {

struct JsonMember;

// One node of any JSON value. Only the fields for its type are filled: boolean for Bool, integer
// (when whole) for Number, text for String, items for Array and members for Object; the rest keep
// their defaults.
struct Json {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    // Set only when whole is true; a number with a fraction or exponent leaves it 0.
    long long integer = 0;
    bool whole = false;  // the number was written as an integer
    std::string text;
    std::vector<Json> items;
    // A vector of an incomplete type is allowed; a std::pair holding one is not (clang refuses
    // it), hence a struct of its own, defined below.
    std::vector<JsonMember> members;

    bool IsNull() const { return type == Type::Null; }
    bool IsBool() const { return type == Type::Bool; }
    // A number written as 1.0 or 1e2 is not an integer here, since whole records how it was
    // written, not its value.
    bool IsInteger() const { return type == Type::Number && whole; }

    // Searches members in order and returns the first match, so with a duplicate key the first one
    // wins. Throws std::out_of_range when the key is absent, including on any non-object.
    const Json& operator[](std::string_view key) const;
    // at() throws std::out_of_range past the end; on a non-array, items is empty, so every index
    // throws.
    const Json& operator[](std::size_t i) const { return items.at(i); }
    std::vector<std::string> Keys() const;
};

struct JsonMember {
    std::string first;
    Json second;
};

inline const Json& Json::operator[](std::string_view key) const {
    for (const auto& [name, value] : members)
        if (name == key) return value;
    throw std::out_of_range("no key " + std::string(key));
}

// Keys come in the order written, duplicates included.
inline std::vector<std::string> Json::Keys() const {
    std::vector<std::string> keys;
    for (const auto& member : members) keys.push_back(member.first);
    return keys;
}

// A recursive-descent reader over a string_view it does not own, so the text must outlive it. at_
// is the only cursor, and every error throws std::runtime_error giving that offset.
class JsonReader {
  public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    // The text must hold exactly one value, with only whitespace after it. Empty text fails in
    // Peek with "unexpected end".
    Json ReadDocument() {
        Json value = ReadValue();
        SkipSpace();
        if (at_ != text_.size()) Fail("text after the value");
        return value;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;

    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error("bad JSON at " + std::to_string(at_) + ": " + why);
    }
    void SkipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Every structural read goes through Peek, so none of them indexes past the text.
    char Peek() {
        SkipSpace();
        if (at_ >= text_.size()) Fail("unexpected end");
        return text_[at_];
    }
    void Expect(char c) {
        if (Peek() != c) Fail(std::string("expected ") + c);
        ++at_;
    }
    // Skips no whitespace itself and checks no word boundary; ReadValue calls Peek first, and
    // trailing letters are caught later as unexpected text.
    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    Json ReadValue() {
        Json v;
        const char c = Peek();
        if (c == '{') {
            v.type = Json::Type::Object;
            ++at_;
            // The empty object is handled before the loop, so "{}" is accepted, but a trailing
            // comma, as in {"a":1,}, fails with "expected a key".
            if (Peek() == '}') {
                ++at_;
                return v;
            }
            for (;;) {
                if (Peek() != '"') Fail("expected a key");
                std::string key = ReadString();
                Expect(':');
                Json value = ReadValue();
                v.members.push_back({std::move(key), std::move(value)});
                if (Peek() == ',') {
                    ++at_;
                    continue;
                }
                Expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.type = Json::Type::Array;
            ++at_;
            if (Peek() == ']') {
                ++at_;
                return v;
            }
            for (;;) {
                // A trailing comma, as in [1,], sends ']' to ReadNumber, which fails with
                // "expected a value".
                v.items.push_back(ReadValue());
                if (Peek() == ',') {
                    ++at_;
                    continue;
                }
                Expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.type = Json::Type::String;
            v.text = ReadString();
            return v;
        }
        if (Literal("true")) {
            v.type = Json::Type::Bool;
            v.boolean = true;
            return v;
        }
        if (Literal("false")) {
            v.type = Json::Type::Bool;
            return v;
        }
        if (Literal("null")) return v;
        return ReadNumber();
    }

    // The caller has checked that at_ is on the opening quote. An escaped quote is consumed by the
    // escape branch, so only an unescaped quote ends the loop.
    std::string ReadString() {
        ++at_;  // the opening quote
        std::string out;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (static_cast<unsigned char>(c) < 0x20) Fail("raw control character in a string");
            // Steps back so that ReadUtf8 starts on the lead byte.
            if (static_cast<unsigned char>(c) >= 0x80) {
                --at_;
                out += ReadUtf8();
                continue;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) Fail("unfinished escape");
            c = text_[at_++];
            switch (c) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    if (at_ + 4 > text_.size()) Fail("short \\u escape");
                    const auto code = std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16);
                    at_ += 4;
                    // Surrogates are refused, so characters above U+FFFF must appear as raw UTF-8,
                    // and Utf8 never needs more than three bytes.
                    if (code >= 0xd800 && code <= 0xdfff)
                        Fail("surrogate escapes are not expected");
                    out += Utf8(static_cast<std::uint32_t>(code));
                    break;
                }
                default:
                    Fail("bad escape");
            }
        }
        if (at_ >= text_.size()) Fail("unfinished string");
        ++at_;
        return out;
    }

    // One character of raw UTF-8, checked strictly: no stray continuation byte, no overlong
    // form, no surrogate, nothing past U+10FFFF.
    std::string ReadUtf8() {
        const auto lead = static_cast<unsigned char>(text_[at_]);
        // C0–DF take one continuation byte, E0–EF two and F0–F7 three. A stray continuation byte
        // (80–BF) or F8 and above gives -1.
        const int extra = lead >= 0xf8   ? -1
                          : lead >= 0xf0 ? 3
                          : lead >= 0xe0 ? 2
                          : lead >= 0xc0 ? 1
                                         : -1;
        if (extra < 0 || at_ + static_cast<std::size_t>(extra) >= text_.size()) Fail("not UTF-8");
        // The mask keeps the lead byte's payload bits. For é, written C3 A9: C3 & 1F = 3, then 3
        // << 6 | (A9 & 3F) = 0xE9, which is at least 0x80 and so passes.
        std::uint32_t code = lead & (0x3fu >> extra);
        for (int i = 1; i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(text_[at_ + static_cast<std::size_t>(i)]);
            if ((next & 0xc0) != 0x80) Fail("not UTF-8");
            code = code << 6 | (next & 0x3fu);
        }
        // The smallest code point each length may carry. C0 80 decodes to 0, below 0x80, so it is
        // refused as overlong.
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            Fail("not UTF-8");
        // The checked bytes are copied as written, not re-encoded.
        std::string bytes(text_.substr(at_, static_cast<std::size_t>(extra) + 1));
        at_ += bytes.size();
        return bytes;
    }

    // A code point below U+10000 in UTF-8.
    static std::string Utf8(std::uint32_t code) {
        std::string out;
        // For example, 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC: 2 | E0, then (0x20AC >> 6 &
        // 3F) | 80, then (0x2C) | 80.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xe0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
        return out;
    }

    Json ReadNumber() {
        Json v;
        v.type = Json::Type::Number;
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
        v.whole = true;
        // Any run of these characters after the leading digits becomes part of the number and
        // marks it not whole. Only whole numbers get a value.
        while (at_ < text_.size() &&
               (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E' || text_[at_] == '+' ||
                text_[at_] == '-' || std::isdigit(static_cast<unsigned char>(text_[at_])))) {
            v.whole = false;
            ++at_;
        }
        const std::string digits(text_.substr(start, at_ - start));
        // A value starting with any other character ends up here, as in [x] or after a trailing
        // comma.
        if (digits.empty() || digits == "-") Fail("expected a value");
        // stoll throws std::out_of_range for a value outside long long; every 32-bit value fits.
        if (v.whole) v.integer = std::stoll(digits);
        return v;
    }
};

inline Json ParseJson(std::string_view text) {
    return JsonReader(text).ReadDocument();
}

}  // namespace drownlight::testing
