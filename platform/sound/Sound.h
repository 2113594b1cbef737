#pragma once

// The program's sounds: the standard message beep that precedes a notice and
// the longer tone (1000 Hz for 500 ms) of grave failures. One instance is
// installed at start-up (the ALSA one in the program, a recording fake in
// tests); until then a silent one answers.
class Sound {
public:
    virtual ~Sound() = default;
    // The system's default message beep.
    virtual void beep() = 0;
    // A tone of the given pitch and length; returns at once.
    virtual void tone(int frequencyHz, int durationMs) = 0;
};

// The installed instance (never null: a silent one when none is installed).
Sound& currentSound();
// Installs the instance used from now on (not owned; null restores the silent one).
void installSound(Sound* sound);
