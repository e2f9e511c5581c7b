#include "app/scenario.hpp"

#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>
#include <variant>

#include "game/levels.hpp"
#include "game/losses.hpp"
#include "game/mines.hpp"
#include "game/treasure.hpp"
#include "game/volley.hpp"
#include "input/joystick.hpp"
#include "screens/decimal.hpp"

namespace drownlight {

namespace {

// ---- JSON, written the way Python's json.dumps writes it: ", " and ": " between items.

using Members = std::vector<std::pair<std::string, std::string>>;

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

// A JSON string. Text that is not UTF-8 (a caption set to arbitrary bytes) is written with
// U+FFFD in place of each broken sequence, so that every line stays JSON.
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

const std::string kNull = "null";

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

// ---- Words of a scenario line in messages.

// A word of the line as an error message quotes it: the first kQuotedBytes bytes at most, with
// control bytes, bytes above ASCII and the backslash escaped, so a message is one short line of
// plain text whatever the scenario holds.
constexpr std::size_t kQuotedBytes = 48;

std::string Quote(std::string_view word) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "'";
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

// ---- Numbers of a scenario line.

long long Integer(std::string_view text, long long low, long long high) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
        throw ScenarioError("bad number " + Quote(text));
    return value;
}

constexpr long long kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();

double Draw(std::string_view text) {
    const std::optional<double> value = ParseDecimal(text);
    if (!value || !(*value >= 0.0 && *value < 1.0))
        throw ScenarioError("bad number " + Quote(text) + " (a draw is 0 <= R < 1)");
    return *value;
}

// ---- The names a scenario may use.

// The state record, in the order the dump lists it.
struct StateField {
    const char* name;
    std::variant<std::int16_t State::*, std::int32_t State::*> member;
};
const StateField kStateFields[] = {
    {"PShValMax", &State::PShValMax},
    {"Accel", &State::Accel},
    {"Lives", &State::Lives},
    {"Shields", &State::Shields},
    {"Weapons", &State::Weapons},
    {"GameOver", &State::GameOver},
    {"Mult", &State::Mult},
    {"TDel", &State::TDel},
    {"Heading", &State::Heading},
    {"SubSpeed", &State::SubSpeed},
    {"TreasuresNeeded", &State::TreasuresNeeded},
    {"SpreadOut", &State::SpreadOut},
    {"VolleyOut", &State::VolleyOut},
    {"MineIdx", &State::MineIdx},
    {"SpreadIdx", &State::SpreadIdx},
    {"MineDX", &State::MineDX},
    {"MineDY", &State::MineDY},
    {"TreasureDriftX", &State::TreasureDriftX},
    {"TreasureDriftY", &State::TreasureDriftY},
    {"TreasureDriftAge", &State::TreasureDriftAge},
    {"ShieldUp", &State::ShieldUp},
    {"ShieldAge", &State::ShieldAge},
    {"VolleyAge", &State::VolleyAge},
    {"Score", &State::Score},
    {"TopScore", &State::TopScore},
    {"Level", &State::Level},
    {"TreasuresGot", &State::TreasuresGot},
    {"TreasureClock", &State::TreasureClock},
    {"PauseToggle", &State::PauseToggle},
    {"HunterClimbs", &State::HunterClimbs},
    {"SubBaseSpeed", &State::SubBaseSpeed},
    {"HunterSpeed", &State::HunterSpeed},
    {"SpreadPattern", &State::SpreadPattern},
    {"SpreadFan", &State::SpreadFan},
    {"HunterBrake", &State::HunterBrake},
};

long long Read(const State& s, const StateField& f) {
    return std::visit([&](auto member) { return static_cast<long long>(s.*member); }, f.member);
}

// A 16-bit variable keeps the low 16 bits, as storing into one does.
void Write(State& s, const StateField& f, long long value) {
    std::visit(
        [&](auto member) {
            using Field = std::remove_reference_t<decltype(s.*member)>;
            s.*member = static_cast<Field>(value);
        },
        f.member);
}

// The joystick module's variables, in the order the dump lists them.
struct JoyField {
    const char* name;
    std::int32_t JoystickState::*member;
};
const JoyField kJoyFields[] = {
    {"JoyId", &JoystickState::JoyId},
    {"JoyX", &JoystickState::JoyX},
    {"JoyY", &JoystickState::JoyY},
    {"JoyCenterX", &JoystickState::JoyCenterX},
    {"JoyCenterY", &JoystickState::JoyCenterY},
};

// The heads-up labels and messages of the play field and the options screen's check boxes, in
// the order the dump lists them: from the screens' element lists.
constexpr const auto& kLabels = playfld::kDumpedLabels;
constexpr const auto& kCheckBoxes = options_list::kDumpedBoxes;

enum class ScreenId { UnivTS, Options, PlayFld };
constexpr std::array<ScreenId, 3> kScreenOrder = {ScreenId::UnivTS, ScreenId::Options,
                                                  ScreenId::PlayFld};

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

std::optional<ScreenId> ScreenNamed(std::string_view name) {
    for (const ScreenId id : kScreenOrder)
        if (name == ScreenName(id)) return id;
    return std::nullopt;
}

// The screen as it is, loaded or not.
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

// The screen in use: loaded first when it is not.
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

// Each screen's design, for telling which names exist without loading anything.
const Screen& Design(ScreenId id) {
    static const std::array<Screen, 3> designs = [] {
        std::array<Screen, 3> d;
        TitleDesign(d[0]);
        OptionsDesign(d[1]);
        PlayFieldDesign(d[2]);
        return d;
    }();
    return designs[static_cast<std::size_t>(id)];
}

// What a click may hit: the title screen's buttons, the options screen's button and boxes.
struct Clickable {
    const char* name;
    ScreenId screen;
};
// From the screens' element lists: the title screen's buttons, the options screen's check boxes
// and Start.
// clang-format off
#define DROWNLIGHT_TITLE_CLICK(name, ...) {#name, ScreenId::UnivTS},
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

// The play field's procedures a scenario may call.
struct Procedure {
    const char* name;
    void (*run)(Game&);
};
const Procedure kProcedures[] = {
    {"PrepNewLevel", PrepNewLevel},
    {"PlayerFireOff", PlayerFireOff},
    {"AsteroidHit", AsteroidHit},
    {"PlayerKilled", PlayerKilled},
    {"TWattCoords", TWattCoords},
    {"GetRdsSpeeds", GetRdsSpeeds},
    {"InitJoystick", [](Game& game) { InitJoystick(game, 0); }},
    {"ReadJoystick", ReadJoystick},
};

enum class Prop { Left, Top, Width, Height, Visible, Picture, Caption, Value, Loaded };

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

// Pictures that only exist at design never show through a sprite's Picture.
int ReportedPicture(int picture) {
    return picture > pictures::FirstDesignOnly ? 0 : picture;
}

// Whole twips, halves away from zero.
long long Twips(double position) {
    return std::llround(position);
}

// A name of a scenario line, resolved.
struct Target {
    enum class Kind {
        State,
        Joy,
        JoyButtons,
        JoyButton,
        TimerInterval,
        Clock,
        Sounds,
        Messages,
        Pointer,
        SoundsDropped,
        MessagesDropped,
        PointerDropped,
        ScreenProp,
        ElementProp
    };
    Kind kind = Kind::Clock;
    const StateField* state = nullptr;
    const JoyField* joy = nullptr;
    int index = 0;  // JoyButton(i)
    ScreenId screen = ScreenId::PlayFld;
    std::string element;
    Prop prop = Prop::Left;
};

std::vector<std::string_view> SplitDots(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = name.find('.', start);
        parts.push_back(name.substr(start, dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

Target Resolve(std::string_view name) {
    Target t;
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
    for (int i = 0; i < 16; ++i) {
        if (name == "JoyButton(" + std::to_string(i) + ")") {
            t.kind = Target::Kind::JoyButton;
            t.index = i;
            return t;
        }
    }

    const auto parts = SplitDots(name);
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

// The range a set accepts for a target, or nothing when it cannot be set.
std::optional<std::pair<long long, long long>> SetRange(const Target& t) {
    using Kind = Target::Kind;
    switch (t.kind) {
        case Kind::State:
        case Kind::Joy:
        case Kind::JoyButton:
            return std::pair{kInt32Min, kInt32Max};
        case Kind::TimerInterval:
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

// A set, checked and ready to apply.
struct Assignment {
    Target target;
    long long number = 0;
    std::string text;  // captions
};

Assignment ParseAssignment(std::string_view name, std::string_view valueText) {
    Assignment a;
    a.target = Resolve(name);
    const auto range = SetRange(a.target);
    if (!range) throw ScenarioError(Quote(name) + " cannot be set");
    if (a.target.kind == Target::Kind::ElementProp && a.target.prop == Prop::Caption) {
        a.text = std::string(valueText);
    } else {
        const std::size_t end = valueText.find_last_not_of(" \t");
        a.number = Integer(valueText.substr(0, end == std::string_view::npos ? 0 : end + 1),
                           range->first, range->second);
    }
    return a;
}

std::string SpriteJson(const Element& e) {
    return Obj({{"Left", Num(e.Left)},
                {"Top", Num(e.Top)},
                {"Visible", Bool(e.Visible)},
                {"Picture", Num(ReportedPicture(e.Picture))}});
}

std::string ShapeJson(const Element& e) {
    return Obj({{"Left", Num(e.Left)}, {"Top", Num(e.Top)}, {"Visible", Bool(e.Visible)}});
}

std::string LabelJson(const Element& e) {
    return Obj({{"Caption", Str(e.Caption)},
                {"Visible", Bool(e.Visible)},
                {"Left", Num(e.Left)},
                {"Width", Num(e.Width)}});
}

std::string ScreenPropJson(const Screen& s, Prop prop) {
    switch (prop) {
        case Prop::Loaded:
            return Bool(s.Loaded);
        case Prop::Visible:
            return Bool(s.Loaded && s.Visible);
        // An unloaded screen has no window: no place and no size.
        case Prop::Left:
            return Num(s.Loaded ? Twips(s.Left) : 0);
        case Prop::Top:
            return Num(s.Loaded ? Twips(s.Top) : 0);
        case Prop::Width:
            return Num(s.Loaded ? s.Width() : 0);
        case Prop::Height:
            return Num(s.Loaded ? s.Height() : 0);
        case Prop::Picture:
            return s.Loaded ? Num(s.Picture) : kNull;
        default:
            return kNull;
    }
}

std::string ScreenJson(const Screen& s) {
    return Obj({{"Loaded", ScreenPropJson(s, Prop::Loaded)},
                {"Visible", ScreenPropJson(s, Prop::Visible)},
                {"Left", ScreenPropJson(s, Prop::Left)},
                {"Top", ScreenPropJson(s, Prop::Top)},
                {"Width", ScreenPropJson(s, Prop::Width)},
                {"Height", ScreenPropJson(s, Prop::Height)}});
}

std::string ElementPropJson(const Element& e, Prop prop) {
    switch (prop) {
        case Prop::Left:
            return Num(e.Left);
        case Prop::Top:
            return Num(e.Top);
        case Prop::Width:
            return Num(e.Width);
        case Prop::Height:
            return Num(e.Height);
        case Prop::Visible:
            return Bool(e.Visible);
        case Prop::Picture:
            return Num(ReportedPicture(e.Picture));
        case Prop::Caption:
            return Str(e.Caption);
        case Prop::Value:
            return Num(e.Value);
        case Prop::Loaded:
            return kNull;
    }
    return kNull;
}

std::string SoundsJson(const HeadlessPlatform& p) {
    std::vector<std::string> items;
    for (const auto& [number, mode] : p.sounds) items.push_back(Arr({Num(number), Num(mode)}));
    return Arr(items);
}

std::string MessagesJson(const HeadlessPlatform& p) {
    std::vector<std::string> items;
    for (const std::string& text : p.messages) items.push_back(Str(text));
    return Arr(items);
}

std::string PointerJson(const HeadlessPlatform& p) {
    std::vector<std::string> items;
    for (const auto& [x, y] : p.pointer) items.push_back(Arr({Num(x), Num(y)}));
    return Arr(items);
}

std::string JoyButtonsJson(const JoystickState& j) {
    std::vector<std::string> items;
    for (const bool pressed : j.JoyButton) items.push_back(Bool(pressed));
    return Arr(items);
}

// Splits a line into words; `rest` receives, for each word, the line from that word on.
std::vector<std::string_view> Words(std::string_view line, std::vector<std::string_view>& rest) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) break;
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        words.push_back(line.substr(i, end - i));
        rest.push_back(line.substr(i));
        i = end;
    }
    return words;
}

}  // namespace

ScenarioRunner::ScenarioRunner() = default;

// ---- Commands.

void ScenarioRunner::Seed(std::uint32_t seed) {
    platform.Seed(seed);
}

void ScenarioRunner::Rand(double r) {
    if (!(r >= 0.0 && r < 1.0)) throw ScenarioError("a draw is 0 <= R < 1");
    platform.QueueDraw(r);
}

void ScenarioRunner::Desktop(int widthPixels, int heightPixels) {
    if (started_) throw ScenarioError("the desktop size is given before start");
    platform.desktopWidthPixels = widthPixels;
    platform.desktopHeightPixels = heightPixels;
}

void ScenarioRunner::Joy(std::int32_t x, std::int32_t y, std::uint32_t buttons) {
    platform.joystickPresent = true;
    platform.joystick = JoystickReading{x, y, buttons};
}

void ScenarioRunner::JoyNone() {
    platform.joystickPresent = false;
}

void ScenarioRunner::Start() {
    if (started_) return;
    started_ = true;
    program.Start();
}

void ScenarioRunner::Click(const std::string& name) {
    const Clickable* target = nullptr;
    for (const Clickable& c : kClickables)
        if (name == c.name) target = &c;
    if (!target) throw UnknownName(name);
    Screen& screen = Raw(game, target->screen);
    if (!screen.Loaded || !screen.Visible)
        throw ScenarioError("click " + name + ": " + ScreenName(target->screen) + " is not shown");
    const Element* element = screen.find(name);
    if (!element) throw ScenarioError("click " + name + ": no such element on the screen");
    const int index = static_cast<int>(element - screen.Elements.data());
    // Keys pressed while the handler runs are taken at its first event pump, or after it.
    platform.ArmQueuedKeys();
    platform.Click(screen, index);
    platform.FlushArmed();
}

void ScenarioRunner::Key(int code) {
    platform.Key(code);
}

void ScenarioRunner::Queue(int code) {
    platform.QueueKey(code);
}

namespace {
// One firing of Timer1: false when the timer is stopped (nothing happens, the clock stays).
bool FireTimer(HeadlessPlatform& platform, Program& program) {
    const int interval = program.TimerInterval();
    if (interval <= 0) return false;
    platform.clock += interval;
    platform.ArmQueuedKeys();
    program.Tick();
    platform.FlushArmed();
    return true;
}
}  // namespace

void ScenarioRunner::Tick(int firings) {
    for (int i = 0; i < firings && !program.Finished(); ++i)
        if (!FireTimer(platform, program)) return;
}

void ScenarioRunner::Wait(std::int64_t ms) {
    const std::int64_t end = platform.clock + ms;
    while (!program.Finished()) {
        const int interval = program.TimerInterval();
        if (interval <= 0 || platform.clock + interval > end) break;
        FireTimer(platform, program);
    }
    if (platform.clock < end) platform.clock = end;
}

namespace {
void Apply(Game& game, const Assignment& a) {
    const Target& t = a.target;
    switch (t.kind) {
        case Target::Kind::State:
            Write(game.state, *t.state, a.number);
            return;
        case Target::Kind::Joy:
            game.joystick.*(t.joy->member) = static_cast<std::int32_t>(a.number);
            return;
        case Target::Kind::JoyButton:
            game.joystick.JoyButton[t.index] = a.number != 0;
            return;
        case Target::Kind::TimerInterval:
            game.PlayFld().TimerInterval = static_cast<int>(a.number);
            return;
        case Target::Kind::ScreenProp: {
            Screen& s = Use(game, t.screen);
            if (t.prop == Prop::Picture) s.Picture = static_cast<int>(a.number);
            if (t.prop == Prop::Left) s.Left = static_cast<double>(a.number);
            if (t.prop == Prop::Top) s.Top = static_cast<double>(a.number);
            return;
        }
        case Target::Kind::ElementProp: {
            Element* e = Use(game, t.screen).find(t.element);
            if (!e) return;  // the screen's load cannot remove a design element
            const int value = static_cast<int>(a.number);
            switch (t.prop) {
                case Prop::Left:
                    e->Left = value;
                    break;
                case Prop::Top:
                    e->Top = value;
                    break;
                case Prop::Width:
                    e->Width = value;
                    break;
                case Prop::Height:
                    e->Height = value;
                    break;
                case Prop::Visible:
                    e->Visible = a.number != 0;
                    break;
                case Prop::Picture:
                    e->Picture = value;
                    break;
                case Prop::Caption:
                    e->Caption = a.text;
                    break;
                case Prop::Value:
                    game.SetValue(*e, value);
                    break;
                case Prop::Loaded:
                    break;
            }
            return;
        }
        default:
            return;
    }
}
}  // namespace

void ScenarioRunner::Set(const std::string& name, long long value) {
    Set(name, std::to_string(value));
}

void ScenarioRunner::Set(const std::string& name, const std::string& valueText) {
    Apply(game, ParseAssignment(name, valueText));
}

void ScenarioRunner::Call(const std::string& name) {
    for (const Procedure& p : kProcedures) {
        if (name == p.name) {
            p.run(game);
            return;
        }
    }
    throw UnknownName(name);
}

std::string ScenarioRunner::Dump() {
    return DumpJson(program, platform);
}

std::string DumpJson(Program& program, HeadlessPlatform& platform) {
    Game& game = program.game;
    Members screens;
    for (const ScreenId id : kScreenOrder)
        screens.emplace_back(ScreenName(id), ScreenJson(Raw(game, id)));

    Members state;
    for (const StateField& f : kStateFields) state.emplace_back(f.name, Num(Read(game.state, f)));

    std::string playFld = kNull;
    if (game.playFld.Loaded) {
        PlayField& pf = game.playFld;
        Members m;
        m.emplace_back("Picture", Num(pf.Picture));
        m.emplace_back("Ship", SpriteJson(pf.Ship()));
        m.emplace_back("EShip", SpriteJson(pf.EShip()));
        m.emplace_back("PF1WB", SpriteJson(pf.PF1WB()));
        m.emplace_back("PF2EB", SpriteJson(pf.PF2EB()));
        m.emplace_back("PF3NB", SpriteJson(pf.PF3NB()));
        m.emplace_back("PF4SB", SpriteJson(pf.PF4SB()));
        std::vector<std::string> aster1, aster2, emissl;
        for (int i = 0; i < 13; ++i) {
            aster1.push_back(SpriteJson(pf.Aster1(i)));
            aster2.push_back(SpriteJson(pf.Aster2(i)));
        }
        for (int i = 0; i < 4; ++i) emissl.push_back(SpriteJson(pf.EMissl(i)));
        m.emplace_back("Aster1", Arr(aster1));
        m.emplace_back("Aster2", Arr(aster2));
        m.emplace_back("EMissl", Arr(emissl));
        m.emplace_back("PShield", ShapeJson(pf.PShield()));
        m.emplace_back("TWatt", ShapeJson(pf.TWatt()));
        for (const DumpedElement& l : kLabels) m.emplace_back(l.name, LabelJson(pf.at(l.index)));
        playFld = Obj(m);
    }

    std::string options = kNull;
    if (game.options.Loaded) {
        OptionsScreen& o = game.options;
        Members m;
        for (const DumpedElement& c : kCheckBoxes)
            m.emplace_back(c.name, Num(o.at(ElementIndex(o, std::string(c.name))).Value));
        m.emplace_back("GReady", Obj({{"Visible", Bool(o.GReady().Visible)},
                                      {"Width", Num(o.GReady().Width)}}));
        options = Obj(m);
    }

    Members joystick;
    for (const JoyField& f : kJoyFields)
        joystick.emplace_back(f.name, Num(game.joystick.*f.member));
    joystick.emplace_back("JoyButton", JoyButtonsJson(game.joystick));

    Members all = {
        {"Clock", Num(platform.clock)},
        {"Screens", Obj(screens)},
        {"State", Obj(state)},
        {"Timer1", Obj({{"Interval", Num(program.TimerInterval())}})},
        {"PlayFld", playFld},
        {"Options", options},
        {"Joystick", Obj(joystick)},
    };
    // Each recorded list, and only when some of it was left out for its length, how much.
    auto recorded = [&all](const char* name, std::string list, std::int64_t dropped) {
        all.emplace_back(name, std::move(list));
        if (dropped > 0) all.emplace_back(std::string(name) + "Dropped", Num(dropped));
    };
    recorded("Sounds", SoundsJson(platform), platform.soundsDropped);
    recorded("Messages", MessagesJson(platform), platform.messagesDropped);
    recorded("Pointer", PointerJson(platform), platform.pointerDropped);
    // Each dump lists what happened since the one before.
    platform.sounds.clear();
    platform.messages.clear();
    platform.pointer.clear();
    platform.soundsDropped = platform.messagesDropped = platform.pointerDropped = 0;
    return Obj(all);
}

std::string ScenarioRunner::Print(const std::vector<std::string>& names) {
    // Resolve every name before printing any, so a faulty name prints nothing.
    std::vector<Target> targets;
    for (const std::string& name : names) targets.push_back(Resolve(name));
    Members m;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Target& t = targets[i];
        std::string value = kNull;
        switch (t.kind) {
            case Target::Kind::State:
                value = Num(Read(game.state, *t.state));
                break;
            case Target::Kind::Joy:
                value = Num(game.joystick.*(t.joy->member));
                break;
            case Target::Kind::JoyButtons:
                value = JoyButtonsJson(game.joystick);
                break;
            case Target::Kind::JoyButton:
                value = Bool(game.joystick.JoyButton[t.index]);
                break;
            case Target::Kind::TimerInterval:
                value = Num(program.TimerInterval());
                break;
            case Target::Kind::Clock:
                value = Num(platform.clock);
                break;
            case Target::Kind::Sounds:
                value = SoundsJson(platform);
                break;
            case Target::Kind::Messages:
                value = MessagesJson(platform);
                break;
            case Target::Kind::Pointer:
                value = PointerJson(platform);
                break;
            case Target::Kind::SoundsDropped:
                value = Num(platform.soundsDropped);
                break;
            case Target::Kind::MessagesDropped:
                value = Num(platform.messagesDropped);
                break;
            case Target::Kind::PointerDropped:
                value = Num(platform.pointerDropped);
                break;
            case Target::Kind::ScreenProp:
                value = ScreenPropJson(Raw(game, t.screen), t.prop);
                break;
            case Target::Kind::ElementProp: {
                // Printing does not load: an element of an unloaded screen is null.
                Screen& s = Raw(game, t.screen);
                const Element* e = s.Loaded ? s.find(t.element) : nullptr;
                if (e) value = ElementPropJson(*e, t.prop);
                break;
            }
        }
        m.emplace_back(names[i], value);
    }
    return Obj(m);
}

// ---- Lines.

ScenarioRunner::Command ScenarioRunner::Parse(std::string_view line) {
    std::vector<std::string_view> rest;
    const auto words = Words(line, rest);
    Command c;
    if (words.empty() || words[0].front() == '#') return c;  // nothing to run
    const std::string_view verb = words[0];
    const std::size_t args = words.size() - 1;
    auto expect = [&](std::size_t low, std::size_t high) {
        if (args < low || args > high)
            throw ScenarioError(
                "'" + std::string(verb) + "' takes " +
                (low == high ? std::to_string(low)
                             : std::to_string(low) + " to " + std::to_string(high)) +
                " argument" + (high == 1 ? "" : "s") + ", not " + std::to_string(args));
    };
    auto done = [](auto action) {
        return [action] {
            action();
            return std::string();
        };
    };

    if (verb == "seed") {
        expect(1, 1);
        const auto seed = static_cast<std::uint32_t>(
            Integer(words[1], kInt32Min, std::numeric_limits<std::uint32_t>::max()));
        c.run = done([this, seed] { Seed(seed); });
    } else if (verb == "rand") {
        if (args == 0) throw ScenarioError("'rand' takes at least one draw");
        std::vector<double> draws;
        for (std::size_t i = 1; i < words.size(); ++i) draws.push_back(Draw(words[i]));
        c.run = done([this, draws] {
            for (const double r : draws) Rand(r);
        });
    } else if (verb == "desktop") {
        expect(2, 2);
        const int w = static_cast<int>(Integer(words[1], 1, 100000));
        const int h = static_cast<int>(Integer(words[2], 1, 100000));
        c.run = done([this, w, h] { Desktop(w, h); });
    } else if (verb == "joy") {
        if (args == 1 && words[1] == "none") {
            c.run = done([this] { JoyNone(); });
        } else {
            expect(3, 3);
            const auto x = static_cast<std::int32_t>(Integer(words[1], kInt32Min, kInt32Max));
            const auto y = static_cast<std::int32_t>(Integer(words[2], kInt32Min, kInt32Max));
            const auto buttons = static_cast<std::uint32_t>(
                Integer(words[3], 0, std::numeric_limits<std::uint32_t>::max()));
            c.run = done([this, x, y, buttons] { Joy(x, y, buttons); });
        }
    } else if (verb == "start") {
        expect(0, 0);
        c.run = done([this] { Start(); });
    } else if (verb == "click") {
        expect(1, 1);
        const std::string name(words[1]);
        bool known = false;
        for (const Clickable& k : kClickables) known = known || name == k.name;
        if (!known) throw UnknownName(name);
        c.run = done([this, name] { Click(name); });
    } else if (verb == "key" || verb == "queue") {
        expect(1, 1);
        const int code = static_cast<int>(Integer(words[1], 0, 255));
        if (verb == "key")
            c.run = done([this, code] { Key(code); });
        else
            c.run = done([this, code] { Queue(code); });
    } else if (verb == "tick") {
        expect(0, 1);
        const int n = args == 0 ? 1 : static_cast<int>(Integer(words[1], 0, kInt32Max));
        c.run = done([this, n] { Tick(n); });
    } else if (verb == "wait") {
        expect(1, 1);
        const std::int64_t ms = Integer(words[1], 0, kInt32Max);
        c.run = done([this, ms] { Wait(ms); });
    } else if (verb == "set") {
        if (args < 2) throw ScenarioError("'set' takes a name and a value");
        // The value is the rest of the line, so a caption may hold spaces.
        const Assignment a = ParseAssignment(words[1], rest[2]);
        c.run = done([this, a] { Apply(game, a); });
    } else if (verb == "call") {
        expect(1, 1);
        const std::string name(words[1]);
        bool known = false;
        for (const Procedure& p : kProcedures) known = known || name == p.name;
        if (!known) throw UnknownName(name);
        c.run = done([this, name] { Call(name); });
    } else if (verb == "dump") {
        expect(0, 0);
        c.prints = true;
        c.run = [this] { return Dump() + "\n"; };
    } else if (verb == "print") {
        if (args == 0) throw ScenarioError("'print' takes at least one name");
        std::vector<std::string> names(words.begin() + 1, words.end());
        for (const std::string& name : names) Resolve(name);
        c.prints = true;
        c.run = [this, names] { return Print(names) + "\n"; };
    } else {
        throw ScenarioError("unknown command " + Quote(verb));
    }
    return c;
}

std::string ScenarioRunner::Execute(std::string_view line) {
    const Command c = Parse(line);
    if (!c.run || (program.Finished() && !c.prints)) return {};
    return c.run();
}

namespace {

enum class LineRead { Line, TooLong, End, Failed };

// One line without its line end (LF or CR LF). A line longer than kScenarioLineLimit is read to
// its end but not kept. Failed when the stream breaks (a folder given as the file, a failing
// disk): a stream buffer reports that by throwing.
LineRead ReadLine(std::istream& in, std::string& line) {
    constexpr std::size_t limit = kScenarioLineLimit;
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return LineRead::Failed;
    line.clear();
    bool any = false;
    bool over = false;
    try {
        for (;;) {
            const auto c = buffer->sbumpc();
            if (c == std::char_traits<char>::eof()) break;
            any = true;
            if (c == '\n') break;
            // One byte more than the limit is kept, for the CR of a CR LF.
            if (line.size() <= limit)
                line += static_cast<char>(c);
            else
                over = true;
        }
    } catch (...) {
        return LineRead::Failed;
    }
    if (!any) return LineRead::End;
    if (!over && !line.empty() && line.back() == '\r') line.pop_back();
    return over || line.size() > limit ? LineRead::TooLong : LineRead::Line;
}

// Where the command lines of a scenario wait between their check and their run: an unnamed
// temporary file, so that a long scenario costs no memory; memory only when no temporary file
// can be made.
std::unique_ptr<std::iostream> MakeSpool() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (!ec) {
        std::string path = (folder / "drownlight-sim-XXXXXX").string();
        const int fd = ::mkstemp(path.data());
        if (fd >= 0) {
            ::close(fd);
            auto file = std::make_unique<std::fstream>(
                path, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
            ::unlink(path.c_str());
            if (*file) return file;
        }
    }
    return std::make_unique<std::stringstream>();
}

}  // namespace

int ScenarioRunner::Run(std::istream& in, std::ostream& out, std::ostream& err) {
    auto fault = [&err](int at, const char* what) {
        err << "drownlight-sim: line " << at << ": " << what << '\n';
        return 2;
    };
    auto cannotKeep = [&err] {
        err << "drownlight-sim: cannot keep the scenario\n";
        return 1;
    };

    // First every line is read and checked, one at a time; the commands wait in the spool,
    // each with its line number. Blank and comment lines are not kept.
    const std::unique_ptr<std::iostream> spool = MakeSpool();
    std::string line;
    int number = 0;
    for (;;) {
        const LineRead read = ReadLine(in, line);
        if (read == LineRead::End) break;
        // A scenario that could not be read to its end is not run at all: half of it would pass
        // for the whole.
        if (read == LineRead::Failed) {
            err << "drownlight-sim: cannot read the scenario after line " << number << '\n';
            return 1;
        }
        ++number;
        if (read == LineRead::TooLong) {
            const std::string what = "longer than " + std::to_string(kScenarioLineLimit) + " bytes";
            return fault(number, what.c_str());
        }
        try {
            if (Parse(line).run) *spool << number << ' ' << line << '\n';
        } catch (const ScenarioError& e) {
            return fault(number, e.what());
        }
    }
    spool->flush();
    spool->seekg(0);
    if (!*spool) return cannotKeep();

    // Then the commands run in order. A line of the spool is a scenario line after its number
    // and a space, taken as it is (a CR at its end belongs to the line).
    while (std::getline(*spool, line)) {
        int at = 0;
        const auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), at);
        if (ec != std::errc() || rest == line.data() + line.size()) return cannotKeep();
        const std::string_view text(rest + 1,
                                    static_cast<std::size_t>(line.data() + line.size() - rest - 1));
        try {
            const Command command = Parse(text);
            // Once the program has ended only dump and print still run.
            if (!command.run || (program.Finished() && !command.prints)) continue;
            out << command.run();
        } catch (const ScenarioError& e) {
            out.flush();
            return fault(at, e.what());
        }
        if (!out) break;
    }
    if (spool->bad()) return cannotKeep();
    out.flush();
    // Output that did not all reach its reader (a full disk, a closed file) is no success.
    if (!out) {
        err << "drownlight-sim: cannot write the output\n";
        return 1;
    }
    return 0;
}

}  // namespace drownlight
