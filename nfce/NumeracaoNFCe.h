#pragma once
// The NFC-e numbers: the counter `sistema.numero_nfce` holds the last number
// handed out. A reserved number is taken for good, whether or not a note is
// issued with it (the pending-note sweep voids the ones left unused).

// reservar: advances the counter and reads it back in one transaction of
// the shared database (two workstations never get the same number) and
// returns the new value. Otherwise the value the next note would take
// (counter + 1), nothing written. A counter without a value gives 0 either
// way. A database error rolls back and reaches the caller.
int ProximoNumeroNFCe(bool reservar);
