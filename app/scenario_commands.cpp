// The scenario runner's commands, one by one, and what dump and print write.
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/scenario.hpp"
#include "app/scenario_json.hpp"
#include "app/scenario_names.hpp"

namespace drownlight {

using namespace scenario;

namespace {

// The heads-up labels and messages of the play field and the options screen's check boxes, in
// the order the dump lists them: from the screens' element lists.
constexpr const auto& kLabels = playfld::kDumpedLabels;
constexpr const auto& kCheckBoxes = options_list::kDumpedBoxes;

// Pictures that only exist at design never show through a sprite's Picture.
int ReportedPicture(int picture) {
    // Pictures above pictures::FirstDesignOnly report as 0; FirstDesignOnly itself and every
    // number below it pass through unchanged.
    return picture > pictures::FirstDesignOnly ? 0 : picture;
}

// Whole twips, halves away from zero.
long long Twips(double position) {
    // Used only for a screen's Left and Top, which Screen keeps as doubles: 12.5 dumps as 13 and
    // -12.5 as -13.
    return std::llround(position);
}

// Obj writes members in the order given, so this order (Left, Top, Visible, Picture) is the order
// every dumped sprite shows.
std::string SpriteJson(const Element& e) {
    return Obj({{"Left", Num(e.Left)},
                {"Top", Num(e.Top)},
                {"Visible", Bool(e.Visible)},
                {"Picture", Num(ReportedPicture(e.Picture))}});
}

// Shapes carry no Picture, so only their position and visibility are written.
std::string ShapeJson(const Element& e) {
    return Obj({{"Left", Num(e.Left)}, {"Top", Num(e.Top)}, {"Visible", Bool(e.Visible)}});
}

// Caption goes through Str, so a caption holding arbitrary bytes still dumps as valid JSON, with
// U+FFFD for each broken sequence.
std::string LabelJson(const Element& e) {
    return Obj({{"Caption", Str(e.Caption)},
                {"Visible", Bool(e.Visible)},
                {"Left", Num(e.Left)},
                {"Width", Num(e.Width)}});
}

// Shared by the dump (through ScreenJson) and by print, so both report an unloaded screen the same
// way: Visible false, Left, Top, Width and Height 0, Picture null. Caption and Value fall to the
// default and give null.
std::string ScreenPropJson(const Screen& s, Prop prop) {
    switch (prop) {
        case Prop::Loaded:
            return Bool(s.Loaded);
        case Prop::Visible:
            // A screen that is not loaded reports Visible false, whatever its Visible flag holds.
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
            // Picture alone gives null rather than 0 when the screen is unloaded.
            return s.Loaded ? Num(s.Picture) : kNull;
        default:
            return kNull;
    }
}

// No screen's Picture is written here; the play field's Picture is dumped under PlayFld instead,
// and only while it is loaded.
std::string ScreenJson(const Screen& s) {
    return Obj({{"Loaded", ScreenPropJson(s, Prop::Loaded)},
                {"Visible", ScreenPropJson(s, Prop::Visible)},
                {"Left", ScreenPropJson(s, Prop::Left)},
                {"Top", ScreenPropJson(s, Prop::Top)},
                {"Width", ScreenPropJson(s, Prop::Width)},
                {"Height", ScreenPropJson(s, Prop::Height)}});
}

// Used by print. Resolve builds element targets only for properties ElementHas allows, and
// ElementHas refuses Loaded, so the Loaded case and the trailing return only make the switch cover
// every value.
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
            // Applies the same design-only picture rule as the dump, so print and dump agree on a
            // sprite's Picture.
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

// Each recorded sound becomes a two-item array [number, mode], in the order recorded.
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
    // Each recorded pointer position becomes [x, y], in the order recorded.
    for (const auto& [x, y] : p.pointer) items.push_back(Arr({Num(x), Num(y)}));
    return Arr(items);
}

std::string JoyButtonsJson(const JoystickState& j) {
    std::vector<std::string> items;
    // One boolean per entry of JoyButton, in index order.
    for (const bool pressed : j.JoyButton) items.push_back(Bool(pressed));
    return Arr(items);
}

}  // namespace

ScenarioRunner::ScenarioRunner() = default;

// ---- Commands.

void ScenarioRunner::Seed(std::uint32_t seed) {
    platform.Seed(seed);
}

void ScenarioRunner::Rand(double r) {
    // The negated test also refuses NaN, which fails both comparisons: 1.0 and -0.1 throw, while
    // 0.0 and 0.999 are queued.
    if (!(r >= 0.0 && r < 1.0)) throw ScenarioError("a draw is 0 <= R < 1");
    platform.QueueDraw(r);
}

void ScenarioRunner::Desktop(int widthPixels, int heightPixels) {
    // Refused once Start has run; before that, both sizes are stored unchecked, so zero or
    // negative sizes pass.
    if (started_) throw ScenarioError("the desktop size is given before start");
    platform.desktopWidthPixels = widthPixels;
    platform.desktopHeightPixels = heightPixels;
}

void ScenarioRunner::Joy(std::int32_t x, std::int32_t y, std::uint32_t buttons) {
    // Any reading marks a joystick as present; JoyNone is the only command here that clears it.
    platform.joystickPresent = true;
    platform.joystick = JoystickReading{x, y, buttons};
}

void ScenarioRunner::JoyNone() {
    platform.joystickPresent = false;
}

void ScenarioRunner::Start() {
    // A second Start does nothing, so this runner calls program.Start at most once, and Desktop
    // stays refused from then on.
    if (started_) return;
    started_ = true;
    program.Start();
}

void ScenarioRunner::Click(const std::string& name) {
    // Three checks come before the platform sees the click: the name must be clickable, its screen
    // loaded and visible, and the element present in that screen's list. Each failure throws
    // before any queued key is armed.
    const Clickable* target = ClickableNamed(name);
    if (!target) throw UnknownName(name);
    Screen& screen = Raw(game, target->screen);
    // Checks the raw screen, so a click never loads one: clicking an options box while Options is
    // unloaded throws.
    if (!screen.Loaded || !screen.Visible)
        throw ScenarioError("click " + name + ": " + ScreenName(target->screen) + " is not shown");
    const Element* element = screen.find(name);
    if (!element) throw ScenarioError("click " + name + ": no such element on the screen");
    // Takes the element's index by pointer difference, which relies on find pointing into
    // Elements; platform.Click takes the index, not the pointer.
    const int index = static_cast<int>(element - screen.Elements.data());
    // Keys pressed while the handler runs are taken at its first event pump, or after it.
    platform.ArmQueuedKeys();
    platform.Click(screen, index);
    // FlushArmed after the handler returns delivers whatever keys it did not take; FireTimer
    // brackets Tick in the same way.
    platform.FlushArmed();
}

void ScenarioRunner::Key(int code) {
    platform.Key(code);
}

void ScenarioRunner::Queue(int code) {
    // A queued key waits until the next click or timer firing arms it, unlike Key, which goes to
    // the platform at once.
    platform.QueueKey(code);
}

namespace {
// One firing of Timer1: false when the timer is stopped (nothing happens, the clock stays).
bool FireTimer(HeadlessPlatform& platform, Program& program) {
    // The clock moves by the interval before Tick runs, so the handler sees the time of its own
    // firing: at clock 1000 with interval 55, it runs at 1055.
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
    // Stops early when the program finishes or the timer is stopped. From clock 0 with interval
    // 55, Tick(3) ends at 165 if nothing stops it; zero or negative firings do nothing.
    for (int i = 0; i < firings && !program.Finished(); ++i)
        if (!FireTimer(platform, program)) return;
}

void ScenarioRunner::Wait(std::int64_t ms) {
    // Fires every whole interval that fits before end, reading the interval again each time so
    // that a change made by a handler takes effect at once. Wait(120) at clock 0 with interval 55
    // fires at 55 and 110, then sets the clock to 120.
    const std::int64_t end = platform.clock + ms;
    while (!program.Finished()) {
        const int interval = program.TimerInterval();
        if (interval <= 0 || platform.clock + interval > end) break;
        FireTimer(platform, program);
    }
    // The clock never moves back, so a negative ms leaves it unchanged; a firing that lands
    // exactly on end still counts.
    if (platform.clock < end) platform.clock = end;
}

// ParseAssignment has already limited each number to its target's range, so the narrowing casts
// below keep the value for 32-bit targets, and Write keeps the low 16 bits of a 16-bit state
// field.
void ScenarioRunner::Apply(const Assignment& a) {
    const Target& t = a.target;
    switch (t.kind) {
        case Target::Kind::State:
            Write(game.state, *t.state, a.number);
            return;
        case Target::Kind::Joy:
            game.joystick.*(t.joy->member) = static_cast<std::int32_t>(a.number);
            return;
        case Target::Kind::JoyButton:
            // Any non-zero number presses the button.
            game.joystick.JoyButton[t.index] = a.number != 0;
            return;
        case Target::Kind::TimerInterval:
            // Goes through PlayFld(), which loads the play field when it is not loaded, so setting
            // the interval can load it.
            game.PlayFld().TimerInterval = static_cast<int>(a.number);
            return;
        case Target::Kind::ScreenProp: {
            // Use loads the screen first, so a set on an unloaded screen loads it. Loaded,
            // Visible, Width and Height never arrive here, because SetRange refuses them for
            // screens.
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
                    // Value goes through game.SetValue instead of a plain store into the element.
                    game.SetValue(*e, value);
                    break;
                case Prop::Loaded:
                    break;
            }
            return;
        }
        // Every other kind is refused by SetRange before an Assignment exists.
        default:
            return;
    }
}

void ScenarioRunner::Set(const std::string& name, long long value) {
    // A numeric set is passed on as decimal text, so both overloads go through the same parse and
    // range check.
    Set(name, std::to_string(value));
}

void ScenarioRunner::Set(const std::string& name, const std::string& valueText) {
    // Parsing throws on a bad name or value before Apply writes anything, so a failed set leaves
    // the game unchanged.
    Apply(ParseAssignment(name, valueText));
}

void ScenarioRunner::Call(const std::string& name) {
    const Procedure* procedure = ProcedureNamed(name);
    if (!procedure) throw UnknownName(name);
    // Runs directly on the game; unlike Click and FireTimer, no ArmQueuedKeys and FlushArmed
    // bracket it.
    procedure->run(game);
}

std::string ScenarioRunner::Dump() {
    return DumpJson(program, platform);
}

// Writes one object with its members in a fixed order (Clock, Screens, State, Timer1, PlayFld,
// Options, Joystick, then the recorded lists) and then empties those lists, so two dumps in a row
// give empty Sounds, Messages and Pointer in the second.
std::string DumpJson(Program& program, HeadlessPlatform& platform) {
    Game& game = program.game;
    Members screens;
    // Uses Raw, not Use, so dumping never loads a screen.
    for (const ScreenId id : kScreenOrder)
        screens.emplace_back(ScreenName(id), ScreenJson(Raw(game, id)));

    Members state;
    for (const StateField& f : StateFields()) state.emplace_back(f.name, Num(Read(game.state, f)));

    // An unloaded screen dumps as null rather than as an object of stale values.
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
        // Fixed counts, indexed from 0: 13 sprites in each asteroid row and 4 missiles.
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
        // Each label is taken by the index kLabels gives and named as kLabels names it.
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
    // The values come from game.joystick, the game's own variables, not from the platform reading
    // that Joy sets.
    for (const JoyField& f : JoyFields())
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
    // The dropped counts reset together with the lists, so each count covers the same span as its
    // list.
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
        // Stays null for an element of an unloaded screen, or for a name find does not hit.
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
            // Print reads the recorded lists without clearing them; only Dump empties them.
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
                // Uses Raw here as well, so an unloaded screen prints its unloaded values (false,
                // 0 or null).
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
        // Each name is used as its key exactly as given, so printing the same name twice writes
        // the key twice.
        m.emplace_back(names[i], value);
    }
    return Obj(m);
}

}  // namespace drownlight
