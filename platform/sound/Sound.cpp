/*
 * Routes the program's sounds through one shared pointer, answering with a do-nothing instance
 * while that pointer is null.
 */
#include "platform/sound/Sound.h"

namespace {

class SilentSound final : public Sound {
public:
    void beep() override {}
    void tone(int, int) override {}
};

SilentSound silent;
Sound* installed = nullptr;

} // namespace

Sound& currentSound() { return installed ? *installed : static_cast<Sound&>(silent); }

void installSound(Sound* sound) { installed = sound; }
