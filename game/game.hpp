// The program's context: the window layer, the play field's state record, the joystick module,
// the sound module's buffer and the three screens. One Game lives for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/state.hpp"
#include "platform/platform.hpp"
#include "platform/screen.hpp"

namespace drownlight {

// Element indices of a screen, looked up once by name from its design state.
template <typename Ids, void (*Design)(Screen&)>
const Ids& ScreenIds() {
    static const Ids ids = [] {
        Screen design;
        Design(design);
        return Ids(design);
    }();
    return ids;
}

// The play field, PlayFld.
void PlayFieldDesign(Screen& screen);
struct PlayFieldIds {
    explicit PlayFieldIds(const Screen& design);
    int Ship, EShip, PF1WB, PF2EB, PF3NB, PF4SB, PShield, TWatt;
    int Aster1[13], Aster2[13], EMissl[4];
    int LScore, ScoreLbl, LTopScore, TopScoreLbl, LZone, ZoneLbl, LLives, LivesLbl, LShields,
        ShieldsLbl, Label3, WeapLbl, PauseTL, LTerraWatts1, ModusLbl, LTerraWatts2, ModNLbl, Label1,
        PlayMode, Gover, NextLbl, YouWin;
};
struct PlayField : Screen {
    static const PlayFieldIds& ids() { return ScreenIds<PlayFieldIds, PlayFieldDesign>(); }
    Element& Ship() { return at(ids().Ship); }
    Element& EShip() { return at(ids().EShip); }
    Element& Aster1(int i) { return at(ids().Aster1[i]); }
    Element& Aster2(int i) { return at(ids().Aster2[i]); }
    Element& EMissl(int i) { return at(ids().EMissl[i]); }
    Element& PF1WB() { return at(ids().PF1WB); }
    Element& PF2EB() { return at(ids().PF2EB); }
    Element& PF3NB() { return at(ids().PF3NB); }
    Element& PF4SB() { return at(ids().PF4SB); }
    Element& PShield() { return at(ids().PShield); }
    Element& TWatt() { return at(ids().TWatt); }
    Element& ScoreLbl() { return at(ids().ScoreLbl); }
    Element& TopScoreLbl() { return at(ids().TopScoreLbl); }
    Element& ZoneLbl() { return at(ids().ZoneLbl); }
    Element& LivesLbl() { return at(ids().LivesLbl); }
    Element& LShields() { return at(ids().LShields); }
    Element& ShieldsLbl() { return at(ids().ShieldsLbl); }
    Element& WeapLbl() { return at(ids().WeapLbl); }
    Element& PauseTL() { return at(ids().PauseTL); }
    Element& ModusLbl() { return at(ids().ModusLbl); }
    Element& ModNLbl() { return at(ids().ModNLbl); }
    Element& PlayMode() { return at(ids().PlayMode); }
    Element& Gover() { return at(ids().Gover); }
    Element& NextLbl() { return at(ids().NextLbl); }
    Element& YouWin() { return at(ids().YouWin); }
};

// The options screen, Options.
void OptionsDesign(Screen& screen);
struct OptionsIds {
    explicit OptionsIds(const Screen& design);
    int DefSpeed, Frame2, Frame3, Slow2, Slow3, Check1, Hyperspc, Check3, Check4, Check5, OKBtn,
        GReady;
};
struct OptionsScreen : Screen {
    static const OptionsIds& ids() { return ScreenIds<OptionsIds, OptionsDesign>(); }
    Element& DefSpeed() { return at(ids().DefSpeed); }
    Element& Frame2() { return at(ids().Frame2); }
    Element& Frame3() { return at(ids().Frame3); }
    Element& Slow2() { return at(ids().Slow2); }
    Element& Slow3() { return at(ids().Slow3); }
    Element& Check1() { return at(ids().Check1); }
    Element& Hyperspc() { return at(ids().Hyperspc); }
    Element& Check3() { return at(ids().Check3); }
    Element& Check4() { return at(ids().Check4); }
    Element& Check5() { return at(ids().Check5); }
    Element& OKBtn() { return at(ids().OKBtn); }
    Element& GReady() { return at(ids().GReady); }
};

// The title screen, UnivTS.
void TitleDesign(Screen& screen);
struct TitleIds {
    explicit TitleIds(const Screen& design);
    int Begin, Quit;
};
struct TitleScreen : Screen {
    static const TitleIds& ids() { return ScreenIds<TitleIds, TitleDesign>(); }
    Element& Begin() { return at(ids().Begin); }
    Element& Quit() { return at(ids().Quit); }
};

// The index of the element of that name in a design; aborts with a message when it is missing,
// which can only be a fault of the design tables.
int ElementIndex(const Screen& design, const std::string& name);

struct Game {
    explicit Game(Platform& platform);

    Platform& platform;
    State state;
    JoystickState joystick;
    std::vector<std::uint8_t> soundBuffer;  // the image of the sound last asked for
    std::string WorkingDir;                 // the folder of the settings file
    bool ended = false;                     // the program has ended
    bool optionsStartRunning = false;       // the options screen's Start is running
    // The play field's key repeat as last accepted (the desktop's scales: delay 0 to 3, speed
    // 0 to 31); each of SetKeyBoardDelay and SetKeyBoardSpeed changes one and sends both.
    int keyboardDelay = 1;
    int keyboardSpeed = 31;

    // Each accessor loads its screen, hidden, in its design state, running its load handler,
    // when it is not loaded: any use of an unloaded screen loads it.
    PlayField& PlayFld();
    OptionsScreen& Options();
    TitleScreen& UnivTS();

    // The screens as they are, loaded or not, for code that must not load them (drawing,
    // scenario printing).
    PlayField playFld;
    OptionsScreen options;
    TitleScreen univTS;

    void Show(Screen& screen);  // loads it if needed, then makes it visible
    void Hide(Screen& screen);
    // Destroys its window and stops its timer. Its elements are kept (a reference to one never
    // dangles) but count as absent until the next use loads the screen in its design state.
    void Unload(Screen& screen);
    void PumpEvents() { platform.PumpEvents(); }

    // Check box values set from code raise the click handler when the value changes.
    void SetValue(Element& checkBox, int value);
};

// A check box clicked by the player: 0 becomes 1, anything else 0, and the handler runs.
void ClickCheckBox(Game& game, Element& checkBox);

// The plain decimal text that labels show.
std::string Decimal(long long value);

}  // namespace drownlight
