/*
 * Installs itself on construction and logs requests as text instead of playing them.
 */
#include "platform/sound/RecordingSound.h"

RecordingSound::RecordingSound() { installSound(this); }

RecordingSound::~RecordingSound()
{
    // A sound installed later stays in place.
    if (&currentSound() == this)
        installSound(nullptr);
}

void RecordingSound::beep() { played_.push_back("beep"); }

void RecordingSound::tone(int frequencyHz, int durationMs)
{
    played_.push_back("tone " + std::to_string(frequencyHz) + " " + std::to_string(durationMs));
}
