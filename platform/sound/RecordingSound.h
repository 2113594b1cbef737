#pragma once
#include "platform/sound/Sound.h"

#include <string>
#include <vector>

// Fake for tests: remembers every sound asked for, plays nothing.
// Beeps are recorded as "beep", tones as "tone <hz> <ms>".
class RecordingSound final : public Sound {
public:
    RecordingSound();
    ~RecordingSound() override;
    void beep() override;
    void tone(int frequencyHz, int durationMs) override;

    const std::vector<std::string>& played() const { return played_; }
    void clear() { played_.clear(); }

private:
    std::vector<std::string> played_;
};
