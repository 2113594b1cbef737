/*
 * Gives the services their real clock and waits; both methods are virtual, so another clock can
 * stand in for the shared one.
 */
#include "fiscal/services/ServiceClock.h"

#include "fiscal/base/TimeZoneConf.h"

#include <chrono>
#include <thread>

namespace qvfiscal {

TDateTime ServiceClock::Agora() { return DataHoraLocal(); }

void ServiceClock::Aguardar(unsigned milissegundos)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milissegundos));
}

ServiceClock& ServiceClock::Sistema()
{
    // Created on the first call and shared by all callers afterwards.
    static ServiceClock relogio;
    return relogio;
}

} // namespace qvfiscal
