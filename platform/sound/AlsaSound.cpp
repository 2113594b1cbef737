/*
 * Plays tones one at a time on a worker thread that the first accepted tone starts. Callers put
 * frequency and duration pairs in a short queue; the worker takes each out, synthesizes its
 * samples and writes them to a device opened for that sound alone. One mutex guards the queue and
 * the busy and stopping flags, with one condition to wake the worker and another to report that it
 * is idle.
 */
#include "platform/sound/AlsaSound.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// ALSA prints its own complaints to stderr (no card, no configuration); a
// missing sound card is normal on a checkout, so they are silenced.
void quietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// More than a few sounds waiting means they would be heard long after the
// message they belong to: drop the extra ones.
constexpr std::size_t kMaxQueued = 4;

} // namespace

AlsaSound::AlsaSound(std::string device) : device_(std::move(device)) {}

AlsaSound::~AlsaSound()
{
    {
        // The lock must be released before the join, since the worker needs it to see stopping_.
        // Waiting sounds are dropped, but one already playing is finished first.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void AlsaSound::beep() { tone(880, 120); }

void AlsaSound::tone(int frequencyHz, int durationMs)
{
    if (frequencyHz <= 0 || durationMs <= 0)
        return;
    {
        std::lock_guard lock(mutex_);
        // The sound being played has left the queue, so four can wait behind it.
        if (stopping_ || queue_.size() >= kMaxQueued)
            return;
        queue_.emplace_back(frequencyHz, durationMs);
        if (!worker_.joinable())
            worker_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void AlsaSound::waitIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void AlsaSound::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            break;
        auto [hz, ms] = queue_.front();
        queue_.pop_front();
        // Set before unlocking, so waitIdle does not take an empty queue for silence while the
        // last sound still plays.
        busy_ = true;
        lock.unlock();
        play(hz, ms);
        lock.lock();
        busy_ = false;
        if (queue_.empty())
            idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

void AlsaSound::play(int frequencyHz, int durationMs)
{
    static const bool silenced = [] {
        snd_lib_error_set_handler(&quietAlsaErrors);
        return true;
    }();
    (void)silenced;

    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1, 100000) >= 0) {
        const std::vector<std::int16_t> samples = sineWave(frequencyHz, durationMs, kSampleRate);
        const std::int16_t* data = samples.data();
        snd_pcm_uframes_t left = samples.size();
        while (left > 0) {
            snd_pcm_sframes_t written = snd_pcm_writei(pcm, data, left);
            // A successful recovery returns 0, so nothing advances and the same samples are
            // written again.
            if (written < 0)
                written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
            if (written < 0)
                break;
            data += written;
            left -= static_cast<snd_pcm_uframes_t>(written);
        }
        snd_pcm_drain(pcm);
    }
    snd_pcm_close(pcm);
}

std::vector<std::int16_t> AlsaSound::sineWave(int frequencyHz, int durationMs, int sampleRate)
{
    // Widened before multiplying so that long durations do not overflow: 120 ms at 48000 Hz gives
    // 5760 samples, with fades of 240 at each end.
    const std::size_t count =
        static_cast<std::size_t>(static_cast<long long>(sampleRate) * std::max(durationMs, 0) / 1000);
    const std::size_t fade = std::min<std::size_t>(count / 2, static_cast<std::size_t>(sampleRate / 200));
    std::vector<std::int16_t> samples(count);
    const double step = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
    for (std::size_t i = 0; i < count; ++i) {
        double gain = 0.5;
        // The first and last samples get zero gain. With a fade of 0 neither branch is taken, so
        // nothing is divided by zero.
        if (i < fade)
            gain *= static_cast<double>(i) / static_cast<double>(fade);
        else if (count - i <= fade)
            gain *= static_cast<double>(count - i - 1) / static_cast<double>(fade);
        samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * gain * std::sin(step * static_cast<double>(i))));
    }
    return samples;
}
