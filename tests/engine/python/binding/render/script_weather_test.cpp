// render.weather through the embedded interpreter over the recording weather: methods, attributes,
// the colour conversions and their refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/python/binding/weather_color.h"
#include "tests/engine/python/binding/render/render_module_fixture.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"

namespace zubo::python::testing {
namespace {

// The renderer's weather as the scripts' "w".
class ScriptWeatherTest : public RenderModuleFixture {
protected:
    // The base fixture has to come first, because the script line needs the interpreter and the
    // render module. A failed ASSERT here keeps the test body from running, so no test meets an
    // undefined w.
    void SetUp() override {
        RenderModuleFixture::SetUp();
        ASSERT_TRUE(Exec("w = render.get_weather()"));
    }
    TextureJournal& Journal() { return renderer.weather.journal; }
};

TEST_F(ScriptWeatherTest, OnlyGetWeatherMakesOne) {
    EXPECT_EQ(Eval("type(w) is render.weather, type(render.get_weather()) is render.weather"), "(True, True)");
    EXPECT_EQ(Eval("render.get_weather(1)"),
              "<error: exceptions.TypeError: function takes exactly 0 arguments (1 given)>");
    EXPECT_EQ(Eval("render.weather()"),
              "<error: exceptions.TypeError: Weather should be instantiated by render.get_weather()!>");
    // Calling __new__ directly skips __init__, so the refusal has to sit in the creation step as
    // well; otherwise a script could hold a weather object with no weather behind it.
    EXPECT_EQ(Eval("render.weather.__new__(render.weather)"),
              "<error: exceptions.TypeError: Weather should be instantiated by render.get_weather()!>");
    EXPECT_EQ(Eval("str(w), repr(w)"), "('render.weather', 'render.weather')");
}

TEST_F(ScriptWeatherTest, MethodsForwardTheirArguments) {
    ASSERT_TRUE(
        Exec("import math3d\n"
             "w.set_sky_tex('sky/day.dds')\n"
             "w.set_sky_tex()\n"
             "w.enable_effect(render.SUN_SHAFT_TYPE, True)\n"
             "w.enable_effect(render.SUN_SHAFT_TYPE)\n"
             "w.enable_effect(render.MOON_TYPE, 1)\n"
             "w.load_atmo_file('atmo')\n"
             "w.set_update_interval(0.25, 5)\n"
             "w.set_bakelight_dir(math3d.vector(0.5, -1, 2))\n"
             "w.set_bakelight_dir((0.5, -1, 2))\n"
             "w.set_uv_offset(render.HIGH_CLOUD_TYPE, 0.5, 0.25)\n"
             "w.set_uv_scale(render.LOW_CLOUD_TYPE, 2, 3)\n"
             "w.set_uv_speed(render.BLACK_CLOUD_TYPE, -0.125, 1)"));
    // Twelve calls leave nine lines, because the three uv setters are not journalled and are
    // checked by reading back below. A left out texture arrives as null and a left out switch as
    // 0. A plain tuple given as bake light direction also arrives as null: only the math3d.vector
    // is turned into a direction.
    EXPECT_EQ(Journal(), (TextureJournal{
                             "weather SetSkyTexture sky/day.dds",
                             "weather SetSkyTexture null",
                             "weather EnableEffect 7 1",
                             "weather EnableEffect 7 0",
                             "weather EnableEffect 6 1",
                             "weather LoadAtmosphere atmo",
                             "weather SetUpdateInterval 0.25 5",
                             "weather SetBakeLightDirection 0.5 -1 2",
                             "weather SetBakeLightDirection null",
                         }));
    // The plain numbers are the values of the cloud constants used above: 1 for HIGH_CLOUD_TYPE, 3
    // for LOW_CLOUD_TYPE and 4 for BLACK_CLOUD_TYPE. The last item reads a speed that was not set,
    // which shows that writing one slot leaves another at zero.
    EXPECT_EQ(Eval("w.get_uv_offset(1), w.get_uv_scale(3), w.get_uv_speed(4), w.get_uv_speed(1)"),
              "((0.5, 0.25), (2.0, 3.0), (-0.125, 1.0), (0.0, 0.0))");
    EXPECT_EQ(Eval("w.get_enable_effect(7), w.get_enable_effect(6)"), "(False, True)");
    EXPECT_EQ(Eval("w.set_uv_offset(1, 'u', 0)"), "<error: exceptions.TypeError: a float is required>");
    EXPECT_EQ(Eval("w.get_material(render.SUN_TYPE)"), "None");
}

TEST_F(ScriptWeatherTest, TheMaterialOfAnEffectKeepsTheReferenceItWasHandedOut) {
    render::stand_in::StandInMaterial material;
    renderer.weather.material = &material;
    // The weather hands the material out with one reference for the caller.
    material.references = 2;
    ASSERT_TRUE(Exec("m = w.get_material(render.SUN_TYPE)"));
    EXPECT_EQ(Eval("type(m).__name__"), "'material'");
    // Still 2, so the script object has taken over the reference meant for the caller. A count of
    // 3 would mean an extra reference that nobody gives back.
    EXPECT_EQ(material.references, 2);
    ASSERT_TRUE(Exec("del m"));
    EXPECT_EQ(material.references, 1);
    EXPECT_EQ(Journal().back(), "weather GetEffectMaterial 5");
}

TEST_F(ScriptWeatherTest, AttributesReadAndWriteTheWeather) {
    // Whole numbers such as 45 are accepted for float attributes. day_circle uses its first two
    // items, so the string in third place does not raise.
    ASSERT_TRUE(
        Exec("w.time = 86399\n"
             "w.sky_fog_blend = 0.5\n"
             "w.offset = -12\n"
             "w.sun_surrounding_scale = 1.5\n"
             "w.sun_surrounding_intensity = 2\n"
             "w.sky_lum = 0.75\n"
             "w.altitude_scale = 3.0\n"
             "w.sun_angle = 45\n"
             "w.compute_sun_height = 0.25\n"
             "w.display_sun_height = 0.125\n"
             "w.day_circle = (21600, 64800.5, 'more items are not read')\n"
             "w.lens_flare_length = 4\n"
             "w.bokeh_size = 5\n"
             "w.neg_flare = 6\n"
             "w.sun_direct_rgb = (255, 0, 128)"));
    // time comes back as an integer, but sun_angle as 45.0. offset, lens_flare_length, bokeh_size
    // and neg_flare are left out because scripts cannot read them; the map below shows what
    // reached the weather.
    EXPECT_EQ(Eval("w.time, w.sky_fog_blend, w.sun_surrounding_scale, w.sun_surrounding_intensity, w.sky_lum, "
                   "w.altitude_scale, w.sun_angle, w.compute_sun_height, w.display_sun_height, w.day_circle"),
              "(86399, 0.5, 1.5, 2.0, 0.75, 3.0, 45.0, 0.25, 0.125, (21600.0, 64800.5))");
    std::map<std::string, float>& floats = renderer.weather.floats;
    EXPECT_EQ(floats["offset"], -12.0f);
    EXPECT_EQ(floats["lens_flare_length"], 4.0f);
    EXPECT_EQ(floats["bokeh_size"], 5.0f);
    EXPECT_EQ(floats["neg_flare"], 6.0f);
    // Channels are divided by 255 on the way in: 255 gives 1, 0 gives 0 and 128 gives about
    // 0.50196. The stored channel is a float, so the next check narrows the double quotient before
    // comparing.
    EXPECT_EQ(Journal().back(), "weather SetSunDirectRGB 1 0 " + Number(128 / 255.0));
    EXPECT_EQ(renderer.weather.sunRgb[2], static_cast<float>(128 / 255.0));
    EXPECT_EQ(Eval("w.sun_direct_rgb, w.planet_pos, w.sun_pos, w.daytime"),
              "(<1.000000, 0.000000, 0.501961>, <1.000000, 2.000000, 3.000000>, <-4.000000, 5.500000, 6.000000>, "
              "True)");
    // An unsigned 32-bit time.
    ASSERT_TRUE(Exec("w.time = 0xFFFFFFFFL"));
    // 4294967295 is above the largest signed 32-bit value, 2147483647, so a conversion through a
    // signed int would fail or change it.
    EXPECT_EQ(renderer.weather.time, 0xFFFFFFFFu);
    for (const char* readOnly : {"planet_pos", "sun_pos", "daytime"}) {
        EXPECT_EQ(Run("w." + std::string(readOnly) + " = 1"), "<error: exceptions.AttributeError: attribute '" +
                                                                  std::string(readOnly) +
                                                                  "' of 'render.weather' objects is not writable>");
    }
    for (const char* writeOnly : {"offset", "lens_flare_colors", "lens_flare_length", "bokeh_size", "neg_flare"}) {
        EXPECT_EQ(Eval("w." + std::string(writeOnly)), "<error: exceptions.AttributeError: attribute '" +
                                                           std::string(writeOnly) +
                                                           "' of 'render.weather' objects is not readable>");
    }
}

TEST_F(ScriptWeatherTest, WrongValuesRaiseAndHandNothingOn) {
    // Known values go in first and the journal is emptied, so the checks after the loop can tell a
    // refused write from one that was half done.
    ASSERT_TRUE(Exec("w.day_circle = (1, 2)\nw.sky_lum = 0.5"));
    Journal().clear();
    struct Case {
        const char* statement;
        const char* error;
    };
    // A list is refused even when it has enough items. In (255, 0, 'x') and (7, None) the bad item
    // comes after good ones, so the items must be converted before the weather is touched;
    // otherwise the 7 would show up in day_circle below.
    for (const Case& c : {
             Case{"w.sun_direct_rgb = (255, 0)", "IndexError: tuple index out of range"},
             Case{"w.sun_direct_rgb = [255, 0, 0]", "TypeError: a tuple is required!"},
             Case{"w.sun_direct_rgb = (255, 0, 'x')", "TypeError: an integer is required"},
             Case{"w.day_circle = [1, 2]", "TypeError: a tuple is required!"},
             Case{"w.day_circle = (1,)", "IndexError: tuple index out of range"},
             Case{"w.day_circle = (7, None)", "TypeError: a float is required"},
             Case{"w.sky_lum = 'bright'", "TypeError: a float is required"},
             Case{"w.lens_flare_colors = (1, 2, 3, 4, 5, 6, 7)", "TypeError: size 8 tuple is required!"},
             Case{"w.lens_flare_colors = [0] * 8", "TypeError: size 8 tuple is required!"},
             Case{"w.lens_flare_colors = (0,) * 7 + (None,)", "TypeError: an integer is required"},
             Case{"w.adjust_color = 'white'", "TypeError: an integer is required"},
             Case{"del w.time", "TypeError: can't delete attribute"},
         }) {
        EXPECT_EQ(Run(c.statement), "<error: exceptions." + std::string(c.error) + ">") << c.statement;
    }
    EXPECT_EQ(Journal(), TextureJournal{});
    EXPECT_EQ(Eval("w.day_circle, w.sky_lum"), "((1.0, 2.0), 0.5)");
}

TEST_F(ScriptWeatherTest, LensFlareColoursWarnWhileLensFlareIsOn) {
    ASSERT_TRUE(Exec("w.lens_flare_colors = (0xFFFFFFFFL, 1, 2, 3, 4, 5, 6, 0x80000000)"));
    EXPECT_EQ(Journal(), (TextureJournal{"weather SetLensFlareColors 0xffffffff 0x1 0x2 0x3 0x4 0x5 0x6 0x80000000"}));
    EXPECT_EQ(harness.log.Count("Lens Flare Color will not have effect after lens flare enabled"), 0u);
    renderer.weather.effects[8] = true;
    ASSERT_TRUE(Exec("w.lens_flare_colors = (7,) * 8"));
    // The warning does not stop the write: the colours are still handed on.
    EXPECT_EQ(Journal().back(), "weather SetLensFlareColors 0x7 0x7 0x7 0x7 0x7 0x7 0x7 0x7");
    EXPECT_EQ(harness.log.Count("Lens Flare Color will not have effect after lens flare enabled"), 1u);
    // The warning comes before the refusal.
    EXPECT_EQ(Run("w.lens_flare_colors = (7,) * 7"), "<error: exceptions.TypeError: size 8 tuple is required!>");
    EXPECT_EQ(harness.log.Count("Lens Flare Color will not have effect after lens flare enabled"), 2u);
}

// Every byte of every channel of every colour attribute survives a write and a read.
TEST_F(ScriptWeatherTest, EveryColourByteSurvivesAWriteAndARead) {
    // A fixed 0x5A sits in the channel after the byte under test, wrapping round from the top byte
    // to the lowest: shift 24 with byte 0x80 gives 0x8000005A. A mix-up between channels or a
    // rounding loss therefore changes the value. Mismatches are gathered in a list, so one run
    // shows every bad combination.
    ASSERT_TRUE(
        Exec("failures = []\n"
             "for name in ('adjust_color', 'sun_direct_color', 'cloud_color', 'cloud_color2',"
             " 'sun_surrounding_color'):\n"
             "    for shift in (0, 8, 16, 24):\n"
             "        for byte in range(256):\n"
             "            value = (byte << shift) | (0x5A << ((shift + 8) % 32))\n"
             "            setattr(w, name, value)\n"
             "            if getattr(w, name) != value:\n"
             "                failures.append((name, hex(value), hex(getattr(w, name))))"));
    EXPECT_EQ(Eval("failures"), "[]");
    ASSERT_TRUE(Exec("w.adjust_color = 0x80FF0000"));
    // Bits 16 to 23 are the first channel and the top byte is the fourth, so 0x80FF0000 is stored
    // as 1, 0, 0 and 128/255.
    const float expected[4] = {1.0f, 0.0f, 0.0f, 128 / 255.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(renderer.weather.adjust[i], expected[i]) << i;
    }
    EXPECT_EQ(Eval("w.adjust_color"), "2164195328");
    // The two cloud slots are apart.
    ASSERT_TRUE(Exec("w.cloud_color = 0x01020304\nw.cloud_color2 = 0x05060708"));
    EXPECT_EQ(Eval("hex(w.cloud_color), hex(w.cloud_color2)"), "('0x1020304', '0x5060708')");
}

TEST(WeatherColorTest, ChannelsOutsideTheIntRangeOrNotFinitePackAsZero) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float channel;
        uint32_t packed;
    };
    // A channel is multiplied by 255, truncated toward zero and cut to its low 8 bits, with no
    // clamping: 2.0 gives 510, kept as 0xFE, and -0.5 gives -127.5, truncated to -127 and kept as
    // 0x81. Converting a float that an int cannot hold is undefined in C++, so such channels, like
    // NaN and infinity, have to be caught first and give 0.
    for (const Case& c : {
             Case{kNaN, 0},
             Case{kInf, 0},
             Case{-kInf, 0},
             Case{1e10f, 0},
             Case{-1e10f, 0},
             Case{std::numeric_limits<float>::max(), 0},
             // Finite values in range keep the low 8 bits of the truncated product.
             Case{1.0f, 0xFF},
             Case{2.0f, 510 & 0xFF},
             Case{-0.5f, static_cast<uint32_t>(-127) & 0xFF},
             Case{0.999f, 254},
             Case{-8421504.0f / 255.0f, static_cast<uint32_t>(-8421504) & 0xFF},
         }) {
        for (int slot = 0; slot < 4; ++slot) {
            float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            color[slot] = c.channel;
            // Slots 0, 1 and 2 sit at bits 16, 8 and 0, and slot 3 at bit 24. The other channels
            // are zero, so comparing the whole value also shows a channel that lands in the wrong
            // place.
            const unsigned shift = slot == 3 ? 24 : 16 - 8 * slot;
            EXPECT_EQ(PackWeatherColor(color), c.packed << shift) << c.channel << " in slot " << slot;
        }
    }
}

TEST_F(ScriptWeatherTest, AChannelThatIsNotFiniteReadsAsZero) {
    renderer.weather.adjust[0] = std::numeric_limits<float>::quiet_NaN();
    renderer.weather.adjust[1] = std::numeric_limits<float>::infinity();
    renderer.weather.adjust[2] = 1.0f;
    renderer.weather.adjust[3] = -std::numeric_limits<float>::infinity();
    // Only the third channel is a usable number; it fills the lowest byte with 0xff and the others
    // add nothing.
    EXPECT_EQ(Eval("hex(w.adjust_color)"), "'0xff'");
}

}  // namespace
}  // namespace zubo::python::testing
