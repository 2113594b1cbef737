#include "platform/sound/AlsaSound.h"
#include "platform/sound/RecordingSound.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Sound, RecordingFakeIsInstalledWhileAlive)
{
    currentSound().tone(1000, 500); // silent default: nothing to see, nothing fails
    {
        RecordingSound rec;
        currentSound().beep();
        currentSound().tone(1000, 500);
        EXPECT_EQ(rec.played(), (std::vector<std::string>{"beep", "tone 1000 500"}));
    }
    currentSound().beep(); // back to the silent one
}

TEST(Sound, SineWaveHasTheAskedPitchAndLength)
{
    const auto samples = AlsaSound::sineWave(1000, 500, AlsaSound::kSampleRate);
    ASSERT_EQ(samples.size(), 24000u);
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
    // Two zero crossings per period: 1000 Hz over half a second.
    EXPECT_NEAR(crossings, 1000, 4);
    EXPECT_EQ(samples.front(), 0); // faded in: no click
    EXPECT_TRUE(AlsaSound::sineWave(1000, 0, AlsaSound::kSampleRate).empty());
}

TEST(Sound, AlsaWithoutADeviceSkipsQuietly)
{
    AlsaSound sound("qv_no_such_device");
    sound.beep();
    sound.tone(1000, 50);
    sound.tone(0, 50); // nonsense is ignored
    sound.waitIdle();
    AlsaSound real; // whatever this machine has: must neither hang nor fail
    real.tone(1000, 20);
    real.waitIdle();
}
