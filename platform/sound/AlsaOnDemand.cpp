// The part of ALSA's interface the tone player uses, defined here and handed
// on to the library, which is opened the first time a sound is played
// (libasound.so.2, the library the headers describe), so that the program
// starts without it. Without the library every call fails as ALSA fails
// without a sound card: no device opens, and nothing is heard.
#include <alsa/asoundlib.h>

#include "platform/ondemand/FuncaoSobDemanda.h"

#include <cerrno>

#define QV_ALSA(nome, falha, ...) \
    QV_FUNCAO_SOB_DEMANDA("libasound.so.2", nome); \
    return real ? real(__VA_ARGS__) : falha

extern "C" {

int snd_lib_error_set_handler(snd_lib_error_handler_t handler) { QV_ALSA(snd_lib_error_set_handler, 0, handler); }

int snd_pcm_open(snd_pcm_t** pcm, const char* name, snd_pcm_stream_t stream, int mode)
{
    QV_FUNCAO_SOB_DEMANDA("libasound.so.2", snd_pcm_open);
    if (real)
        return real(pcm, name, stream, mode);
    *pcm = nullptr;
    return -ENODEV;
}

int snd_pcm_set_params(snd_pcm_t* pcm, snd_pcm_format_t format, snd_pcm_access_t access, unsigned int channels,
                       unsigned int rate, int soft_resample, unsigned int latency)
{
    QV_ALSA(snd_pcm_set_params, -ENODEV, pcm, format, access, channels, rate, soft_resample, latency);
}

snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t* pcm, const void* buffer, snd_pcm_uframes_t size)
{
    QV_ALSA(snd_pcm_writei, -ENODEV, pcm, buffer, size);
}

int snd_pcm_recover(snd_pcm_t* pcm, int err, int silent) { QV_ALSA(snd_pcm_recover, err, pcm, err, silent); }

int snd_pcm_drain(snd_pcm_t* pcm) { QV_ALSA(snd_pcm_drain, -ENODEV, pcm); }

int snd_pcm_close(snd_pcm_t* pcm) { QV_ALSA(snd_pcm_close, 0, pcm); }

} // extern "C"
