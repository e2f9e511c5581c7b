/*
 * Turns the words of a scenario line into checked targets before anything runs. Resolve tries a
 * name as a state field, then a joystick variable, then one of the fixed names, then JoyButton(i),
 * and last as a dotted screen or element property. ParseAssignment then adds the range each kind
 * of target may be set in. Element names are checked against each screen's design, which is built
 * once in a static, so resolving a name never loads a screen of the running game. Read and Write
 * reach 16- and 32-bit fields through member pointers held in a variant, and every error quotes
 * the word that caused it through Quote.
 */
#include "app/scenario_names.hpp"

#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "game/levels.hpp"
#include "game/losses.hpp"
#include "game/mines.hpp"
#include "game/treasure.hpp"
#include "game/volley.hpp"
#include "input/joystick.hpp"

namespace drownlight::scenario {

namespace {

// A word of the line as an error message quotes it: the first kQuotedBytes bytes at most, with
// control bytes, bytes above ASCII and the backslash escaped, so a message is one short line of
// plain text whatever the scenario holds.
constexpr std::size_t kQuotedBytes = 48;

}  // namespace

std::string Quote(std::string_view word) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "'";
    // Only the first 48 bytes are shown; a longer word also gets its byte count, so a 60-byte word
    // shows 48 bytes followed by "... (60 bytes)".
    for (const char c : word.substr(0, kQuotedBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte >= 0x7f) {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += "'";
    if (word.size() > kQuotedBytes) out += "... (" + std::to_string(word.size()) + " bytes)";
    return out;
}

ScenarioError UnknownName(std::string_view name) {
    return ScenarioError("unknown name " + Quote(name));
}

long long Integer(std::string_view text, long long low, long long high) {
    long long value = 0;
    const char* end = text.data() + text.size();
    // Each failure raises the same error: empty text, no digits, a value beyond long long,
    // leftover characters such as "5x", or a value outside low to high. from_chars takes "-5" but
    // refuses a leading "+" or leading whitespace.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
        throw ScenarioError("bad number " + Quote(text));
    return value;
}

namespace {

// From the state record's list of fields.
#define DROWNLIGHT_STATE_FIELD(name) StateField{#name, &State::name},
// Each name in DROWNLIGHT_STATE_FIELDS becomes {"name", &State::name}, so this table, and the
// dump's State order with it, follow that list.
const StateField kStateFields[] = {DROWNLIGHT_STATE_FIELDS(DROWNLIGHT_STATE_FIELD)};
#undef DROWNLIGHT_STATE_FIELD

const JoyField kJoyFields[] = {
    {"JoyId", &JoystickState::JoyId},
    {"JoyX", &JoystickState::JoyX},
    {"JoyY", &JoystickState::JoyY},
    {"JoyCenterX", &JoystickState::JoyCenterX},
    {"JoyCenterY", &JoystickState::JoyCenterY},
};

}  // namespace

std::span<const StateField> StateFields() {
    return kStateFields;
}

long long Read(const State& s, const StateField& f) {
    // The visit follows the member pointer's type, so a 16-bit field is widened with its sign
    // kept.
    return std::visit([&](auto member) { return static_cast<long long>(s.*member); }, f.member);
}

void Write(State& s, const StateField& f, long long value) {
    std::visit(
        [&](auto member) {
            using Field = std::remove_reference_t<decltype(s.*member)>;
            // The cast keeps the low bits: writing 70000 to a 16-bit field stores 4464.
            s.*member = static_cast<Field>(value);
        },
        f.member);
}

std::span<const JoyField> JoyFields() {
    return kJoyFields;
}

const char* ScreenName(ScreenId id) {
    switch (id) {
        case ScreenId::UnivTS:
            return "UnivTS";
        case ScreenId::Options:
            return "Options";
        case ScreenId::PlayFld:
            return "PlayFld";
    }
    return "";
}

namespace {

std::optional<ScreenId> ScreenNamed(std::string_view name) {
    for (const ScreenId id : kScreenOrder)
        if (name == ScreenName(id)) return id;
    return std::nullopt;
}

}  // namespace

Screen& Raw(Game& game, ScreenId id) {
    switch (id) {
        case ScreenId::UnivTS:
            return game.univTS;
        case ScreenId::Options:
            return game.options;
        case ScreenId::PlayFld:
            return game.playFld;
    }
    return game.playFld;
}

Screen& Use(Game& game, ScreenId id) {
    switch (id) {
        case ScreenId::UnivTS:
            return game.UnivTS();
        case ScreenId::Options:
            return game.Options();
        case ScreenId::PlayFld:
            return game.PlayFld();
    }
    return game.PlayFld();
}

namespace {

// Each screen's design, for telling which names exist without loading anything.
const Screen& Design(ScreenId id) {
    // Built once on first use. The array is indexed by ScreenId: UnivTS 0, Options 1, PlayFld 2,
    // which matches the order of the three design calls.
    static const std::array<Screen, 3> designs = [] {
        std::array<Screen, 3> d;
        TitleDesign(d[0]);
        OptionsDesign(d[1]);
        PlayFieldDesign(d[2]);
        return d;
    }();
    return designs[static_cast<std::size_t>(id)];
}

// From the screens' element lists: the title screen's buttons, the options screen's check boxes
// and Start.
// clang-format off
#define DROWNLIGHT_TITLE_CLICK(name, ...) {#name, ScreenId::UnivTS},
// The title list's elements, and the options list's elements of the first two classes, become
// clickables; the third class expands to nothing.
#define DROWNLIGHT_OPTIONS_CLICK(name, ...) {#name, ScreenId::Options},
#define DROWNLIGHT_NO_CLICK(...)
const Clickable kClickables[] = {
    DROWNLIGHT_TITLE_ELEMENTS(DROWNLIGHT_TITLE_CLICK)
    DROWNLIGHT_OPTIONS_ELEMENTS(DROWNLIGHT_OPTIONS_CLICK, DROWNLIGHT_OPTIONS_CLICK, DROWNLIGHT_NO_CLICK)
};
#undef DROWNLIGHT_TITLE_CLICK
#undef DROWNLIGHT_OPTIONS_CLICK
#undef DROWNLIGHT_NO_CLICK
// clang-format on

const Procedure kProcedures[] = {
    {"PrepNewLevel", PrepNewLevel},
    {"PlayerFireOff", PlayerFireOff},
    {"AsteroidHit", AsteroidHit},
    {"PlayerKilled", PlayerKilled},
    {"TWattCoords", TWattCoords},
    {"GetRdsSpeeds", GetRdsSpeeds},
    {"InitJoystick", [](Game& game) { InitJoystick(game.platform, game.joystick, 0); }},
    {"ReadJoystick", [](Game& game) { ReadJoystick(game.platform, game.joystick); }},
};

}  // namespace

const Clickable* ClickableNamed(std::string_view name) {
    // Linear search; the first entry with an equal name wins.
    for (const Clickable& c : kClickables)
        if (name == c.name) return &c;
    return nullptr;
}

const Procedure* ProcedureNamed(std::string_view name) {
    for (const Procedure& p : kProcedures)
        if (name == p.name) return &p;
    return nullptr;
}

namespace {

std::optional<Prop> PropNamed(std::string_view name) {
    static const std::pair<const char*, Prop> names[] = {
        {"Left", Prop::Left},       {"Top", Prop::Top},         {"Width", Prop::Width},
        {"Height", Prop::Height},   {"Visible", Prop::Visible}, {"Picture", Prop::Picture},
        {"Caption", Prop::Caption}, {"Value", Prop::Value},     {"Loaded", Prop::Loaded},
    };
    for (const auto& [text, prop] : names)
        if (name == text) return prop;
    return std::nullopt;
}

// Every element has position, size and Visible, but no element has Loaded, so a name such as
// Ship.Loaded is unknown.
bool ElementHas(ElementKind kind, Prop prop) {
    switch (prop) {
        case Prop::Left:
        case Prop::Top:
        case Prop::Width:
        case Prop::Height:
        case Prop::Visible:
            return true;
        case Prop::Picture:
            return kind == ElementKind::Sprite || kind == ElementKind::Picture;
        case Prop::Caption:
            return kind == ElementKind::Label || kind == ElementKind::Button ||
                   kind == ElementKind::CheckBox;
        case Prop::Value:
            return kind == ElementKind::CheckBox;
        case Prop::Loaded:
            return false;
    }
    return false;
}

// Splits at every dot and keeps empty parts: "a..b" gives "a", "" and "b", and "x" gives one part.
std::vector<std::string_view> SplitDots(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = name.find('.', start);
        // At npos, dot - start wraps to a huge count, which substr clamps to the rest of the
        // string.
        parts.push_back(name.substr(start, dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

}  // namespace

Target Resolve(std::string_view name) {
    Target t;
    // The order of these lookups settles ties: a state field wins over a joystick variable or a
    // fixed name with the same text.
    for (const StateField& f : kStateFields) {
        if (name == f.name) {
            t.kind = Target::Kind::State;
            t.state = &f;
            return t;
        }
    }
    for (const JoyField& f : kJoyFields) {
        if (name == f.name) {
            t.kind = Target::Kind::Joy;
            t.joy = &f;
            return t;
        }
    }
    static const std::pair<const char*, Target::Kind> plain[] = {
        {"JoyButton", Target::Kind::JoyButtons},
        {"Timer1.Interval", Target::Kind::TimerInterval},
        {"Clock", Target::Kind::Clock},
        {"Sounds", Target::Kind::Sounds},
        {"Messages", Target::Kind::Messages},
        {"Pointer", Target::Kind::Pointer},
        {"SoundsDropped", Target::Kind::SoundsDropped},
        {"MessagesDropped", Target::Kind::MessagesDropped},
        {"PointerDropped", Target::Kind::PointerDropped},
    };
    for (const auto& [text, kind] : plain) {
        if (name == text) {
            t.kind = kind;
            return t;
        }
    }
    // Only 0 to 15 written in plain decimal match: JoyButton(16) and JoyButton(03) are unknown.
    for (int i = 0; i < 16; ++i) {
        if (name == "JoyButton(" + std::to_string(i) + ")") {
            t.kind = Target::Kind::JoyButton;
            t.index = i;
            return t;
        }
    }

    const auto parts = SplitDots(name);
    // A dotted name has two or three parts, and its last part must be a property name.
    if (parts.size() < 2 || parts.size() > 3) throw UnknownName(name);
    const auto prop = PropNamed(parts.back());
    if (!prop) throw UnknownName(name);
    t.prop = *prop;
    const auto screen = ScreenNamed(parts[0]);

    // A screen's own property: UnivTS.Visible, PlayFld.Picture.
    if (parts.size() == 2 && screen) {
        const bool screenProp = t.prop == Prop::Loaded || t.prop == Prop::Visible ||
                                t.prop == Prop::Left || t.prop == Prop::Top ||
                                t.prop == Prop::Width || t.prop == Prop::Height ||
                                (t.prop == Prop::Picture && *screen == ScreenId::PlayFld);
        if (!screenProp) throw UnknownName(name);
        t.kind = Target::Kind::ScreenProp;
        t.screen = *screen;
        return t;
    }

    // An element: Ship.Left, Aster1(3).Top, or with its screen named, Options.Label3.Caption.
    // A bare element name is looked for on the play field first, then the options screen, then
    // the title screen.
    if (parts.size() == 3 && !screen) throw UnknownName(name);
    const std::string element(parts.size() == 3 ? parts[1] : parts[0]);
    const std::vector<ScreenId> candidates =
        screen ? std::vector<ScreenId>{*screen}
               : std::vector<ScreenId>{ScreenId::PlayFld, ScreenId::Options, ScreenId::UnivTS};
    for (const ScreenId id : candidates) {
        // The first screen whose design has the element wins. An element found there without the
        // property throws at once instead of trying the later screens.
        const Element* e = Design(id).find(element);
        if (!e) continue;
        if (!ElementHas(e->Kind, t.prop)) throw UnknownName(name);
        t.kind = Target::Kind::ElementProp;
        t.screen = id;
        t.element = element;
        return t;
    }
    throw UnknownName(name);
}

namespace {

// The range a set accepts for a target, or nothing when it cannot be set.
std::optional<std::pair<long long, long long>> SetRange(const Target& t) {
    using Kind = Target::Kind;
    switch (t.kind) {
        case Kind::State:
        case Kind::Joy:
        case Kind::JoyButton:
            // State fields take any 32-bit value even when they are 16 bits wide; Write then keeps
            // the low bits.
            return std::pair{kInt32Min, kInt32Max};
        case Kind::TimerInterval:
            // The interval may be 0, which FireTimer treats as a stopped timer.
            return std::pair{0LL, 65535LL};
        case Kind::ScreenProp:
            if (t.prop == Prop::Picture || t.prop == Prop::Left || t.prop == Prop::Top)
                return std::pair{kInt32Min, kInt32Max};
            return std::nullopt;
        case Kind::ElementProp:
            return std::pair{kInt32Min, kInt32Max};
        default:
            return std::nullopt;
    }
}

}  // namespace

Assignment ParseAssignment(std::string_view name, std::string_view valueText) {
    Assignment a;
    a.target = Resolve(name);
    const auto range = SetRange(a.target);
    if (!range) throw ScenarioError(Quote(name) + " cannot be set");
    // A caption keeps the rest of the line exactly, spaces and all. A number only has trailing
    // spaces and tabs trimmed, so a leading space still makes Integer fail.
    if (a.target.kind == Target::Kind::ElementProp && a.target.prop == Prop::Caption) {
        a.text = std::string(valueText);
    } else {
        const std::size_t end = valueText.find_last_not_of(" \t");
        // All-blank text finds nothing and leaves an empty string, which Integer refuses.
        a.number = Integer(valueText.substr(0, end == std::string_view::npos ? 0 : end + 1),
                           range->first, range->second);
    }
    return a;
}

}  // namespace drownlight::scenario
