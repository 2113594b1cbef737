#pragma once
#include "platform/sound/Sound.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Sounds through ALSA's "default" device, played on a worker thread so the
// screen never waits for them. Where there is no sound card (or no ALSA
// configuration) a sound is skipped without a message.
class AlsaSound final : public Sound {
public:
    explicit AlsaSound(std::string device = "default");
    ~AlsaSound() override;
    AlsaSound(const AlsaSound&) = delete;
    AlsaSound& operator=(const AlsaSound&) = delete;

    // Linux has no standard message beep: a short, softer tone stands in.
    void beep() override;
    void tone(int frequencyHz, int durationMs) override;

    // Waits until every sound asked for so far was played or skipped.
    void waitIdle();

    // Mono 16-bit samples of a sine tone, faded in and out over 5 ms so
    // that it does not click.
    static std::vector<std::int16_t> sineWave(int frequencyHz, int durationMs, int sampleRate);

    static constexpr int kSampleRate = 48000;

private:
    void run();
    void play(int frequencyHz, int durationMs);

    std::string device_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::pair<int, int>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
