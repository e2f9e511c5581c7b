// A small strict JSON reader for checking what drownlight-sim prints: objects keep their keys in
// the order written, so tests can check order as well as content.
#pragma once

#include <cctype>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drownlight::testing {

struct Json {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    long long integer = 0;
    bool whole = false;  // the number was written as an integer
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    bool IsNull() const { return type == Type::Null; }
    bool IsBool() const { return type == Type::Bool; }
    bool IsInteger() const { return type == Type::Number && whole; }

    const Json& operator[](std::string_view key) const {
        for (const auto& [name, value] : members)
            if (name == key) return value;
        throw std::out_of_range("no key " + std::string(key));
    }
    const Json& operator[](std::size_t i) const { return items.at(i); }

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& member : members) keys.push_back(member.first);
        return keys;
    }
};

class JsonReader {
  public:
    explicit JsonReader(std::string_view text) : text_(text) {}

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
    char Peek() {
        SkipSpace();
        if (at_ >= text_.size()) Fail("unexpected end");
        return text_[at_];
    }
    void Expect(char c) {
        if (Peek() != c) Fail(std::string("expected ") + c);
        ++at_;
    }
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
            if (Peek() == '}') {
                ++at_;
                return v;
            }
            for (;;) {
                if (Peek() != '"') Fail("expected a key");
                std::string key = ReadString();
                Expect(':');
                v.members.emplace_back(std::move(key), ReadValue());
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

    std::string ReadString() {
        ++at_;  // the opening quote
        std::string out;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (static_cast<unsigned char>(c) < 0x20) Fail("raw control character in a string");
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
                    if (code > 0x7f) Fail("only ASCII \\u escapes are expected");
                    out += static_cast<char>(code);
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

    Json ReadNumber() {
        Json v;
        v.type = Json::Type::Number;
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
        v.whole = true;
        while (at_ < text_.size() &&
               (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E' || text_[at_] == '+' ||
                text_[at_] == '-' || std::isdigit(static_cast<unsigned char>(text_[at_])))) {
            v.whole = false;
            ++at_;
        }
        const std::string digits(text_.substr(start, at_ - start));
        if (digits.empty() || digits == "-") Fail("expected a value");
        if (v.whole) v.integer = std::stoll(digits);
        return v;
    }
};

inline Json ParseJson(std::string_view text) {
    return JsonReader(text).ReadDocument();
}

}  // namespace drownlight::testing
