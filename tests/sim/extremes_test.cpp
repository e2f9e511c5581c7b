// Values at the ends of the 32-bit range, which `set` accepts though play never reaches them.
// The game's sums and products on positions are taken wide and a position stops at the end of
// the int range, so every such run is defined, and its results are the ones below. Built with
// the sanitizers (scripts/sanitize.sh), any overflow left stops these tests.
#include <string>
#include <vector>

#include "tests/sim/json.hpp"
#include "tests/sim/sim_fixture.hpp"

namespace drownlight::testing {
namespace {

class ExtremesTest : public SimTest {};

const std::string kGame = "start\nclick Begin\nclick OKBtn\n";

// One row per place where a sum or product could pass the int range.
TEST_F(ExtremesTest, EachPlaceHoldsItsResultAtTheEndOfTheRange) {
    struct Case {
        const char* place;
        const char* script;  // after a game has started at level 1
        const char* printed;
    } cases[] = {
        {"mine step x Mult", "set Mult 2147483647\ntick 1\nprint MineDX Aster1(12).Left\n",
         R"({"MineDX": -2147483648, "Aster1(12).Left": 7450})"},
        {"mine move and wrap",
         "set Aster1(12).Top 2147483647\nset Aster1(0).Left -2147483648\n"
         "tick 1\nprint Aster1(12).Top Aster1(0).Left\n",
         R"({"Aster1(12).Top": -365, "Aster1(0).Left": 7450})"},
        {"treasure time 12 x Level",
         "set Level 2147483647\nset TreasureClock 1000\ntick 1\nprint TreasureClock "
         "TWatt.Visible\n",
         R"({"TreasureClock": 1001, "TWatt.Visible": false})"},
        {"contact boxes at the sub",
         "set ShieldUp 0\nset Ship.Left -2147483648\ntick 1\n"
         "print Ship.Left Lives\n",
         R"({"Ship.Left": -2147483648, "Lives": 5})"},
        {"sub move left and right",
         "key 39\nset Ship.Left 2147483647\ntick 1\nprint Ship.Left\n"
         "key 37\nset Ship.Left -2147483648\ntick 1\nprint Ship.Left\n",
         "{\"Ship.Left\": -360}\n{\"Ship.Left\": 7500}"},
        {"sub move up and down",
         "key 38\nset Ship.Top -2147483648\ntick 1\nprint Ship.Top\n"
         "key 40\nset Ship.Top 2147483647\ntick 1\nprint Ship.Top\n",
         "{\"Ship.Top\": 5500}\n{\"Ship.Top\": -370}"},
        {"volley launch offsets",
         "set Ship.Left 2147483647\nset Ship.Top -2147483648\nkey 32\n"
         "print PF1WB.Left PF2EB.Left PF3NB.Top PF4SB.Top\n",
         R"({"PF1WB.Left": 2147483167, "PF2EB.Left": 2147483647, "PF3NB.Top": -2147483648, )"
         R"("PF4SB.Top": -2147483168})"},
        {"volley flight", "key 32\nset PF1WB.Left -2147483648\ntick 1\nprint PF1WB.Left\n",
         R"({"PF1WB.Left": 7450})"},
        {"hunter knocked back",
         "set Level 2\ncall PrepNewLevel\nkey 32\nset EShip.Top 2147483647\n"
         "set PF1WB.Top 2147483647\nset PF1WB.Left 1640\nset EShip.Left 1500\ntick 1\n"
         "print EShip.Top\n",
         R"({"EShip.Top": 2147483615})"},
        {"hunter climb 4 x Level x Mult",
         "set Level 2\ncall PrepNewLevel\nset Level 2147483647\nset Mult 2147483647\ntick 1\n"
         "print EShip.Top\n",
         R"({"EShip.Top": 5600})"},
        {"hunter step x Mult",
         "set HunterSpeed 32767\nset HunterBrake -32768\nset Mult 2147483647\ntick 1\n"
         "print EShip.Left\n",
         R"({"EShip.Left": -2147483648})"},
        {"spread docked at the hunter",
         "set EShip.Top -2147483648\ncall PrepNewLevel\nprint EMissl(0).Top EMissl(3).Top\n",
         R"({"EMissl(0).Top": -2147483648, "EMissl(3).Top": -2147483648})"},
        {"spread fan",
         "set SpreadPattern 1\nset SpreadOut -1\nset SpreadFan 32767\nset Mult 2147483647\n"
         "tick 1\nprint EMissl(0).Left EMissl(2).Left\n",
         R"({"EMissl(0).Left": -2147483648, "EMissl(2).Left": -2147483648})"},
        {"spread climb",
         "set SpreadOut -1\nset HunterSpeed -32768\nset Mult 2147483647\ntick 1\n"
         "print EMissl(0).Top EMissl(3).Top\n",
         R"({"EMissl(0).Top": 2147483647, "EMissl(3).Top": 2147483647})"},
        {"spread launch and hit boxes",
         "set SpreadOut -1\nset ShieldUp 0\nset Ship.Left -2147483648\nset Ship.Top -2147483648\n"
         "tick 1\nprint Lives SpreadOut\n",
         R"({"Lives": 5, "SpreadOut": -1})"},
        {"treasure drift",
         "set TreasureClock 1000\nset TreasureDriftAge 1\nset TreasureDriftX -2147483648\n"
         "set TreasureDriftY -32768\nset Mult 2147483647\ntick 1\nprint TWatt.Left TWatt.Top\n",
         R"({"TWatt.Left": 7430, "TWatt.Top": 5430})"},
        {"treasure pickup box",
         "set TreasureClock 1000\nset TreasureDriftAge 1\nset ShieldUp 0\n"
         "set Ship.Left -2147483648\nset Ship.Top 2147483647\ntick 1\nprint TreasuresGot\n",
         R"({"TreasuresGot": 0})"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunScript(kGame + c.script);
        EXPECT_EQ(o.status, 0) << c.place << "\n" << o.err;
        EXPECT_EQ(o.out, std::string(c.printed) + "\n") << c.place;
    }
}

// Every variable and every position the runner can set, at each end of the 32-bit range, in a
// tick where everything is out at once: the shield down, a volley, a fanned spread and a
// drifting treasure. The game plays on to the end of the run.
TEST_F(ExtremesTest, EverySettableValueAtEitherEndPlaysOn) {
    const std::string busy =
        "set Lives 1000\nset ShieldUp 0\nset ShieldAge 0\nset SpreadOut -1\nset SpreadPattern 1\n"
        "set TreasureClock 1000\nset TreasureDriftAge 1\nset Level 2\nset HunterClimbs 1\n"
        "set HunterBrake 2\nkey 32\nkey 39\n";
    const std::string after =
        "\ntick 12\nkey 32\nkey 16\nkey 37\ntick 12\ncall PrepNewLevel\n"
        "call GetRdsSpeeds\ncall AsteroidHit\ntick 3\nprint Clock\n";

    run->Start();
    const Json dump = ParseJson(run->Dump());
    std::vector<std::string> names = dump["State"].Keys();
    for (const auto& [element, value] : dump["PlayFld"].members) {
        if (element == "Picture") continue;  // the play field's own
        if (value.items.empty()) {
            names.push_back(element + ".Left");
            names.push_back(element + ".Top");
        }
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            names.push_back(element + "(" + std::to_string(i) + ").Left");
            names.push_back(element + "(" + std::to_string(i) + ").Top");
        }
    }
    ASSERT_GT(names.size(), 150u);

    for (const std::string& name : names) {
        for (const char* value : {"2147483647", "-2147483648"}) {
            const Outcome o = RunScript(kGame + busy + "set " + name + " " + value + after);
            EXPECT_EQ(o.status, 0) << name << " " << value << "\n" << o.err;
            EXPECT_EQ(o.out.rfind("{\"Clock\": ", 0), 0u) << name << " " << value;
        }
    }
}

}  // namespace
}  // namespace drownlight::testing
