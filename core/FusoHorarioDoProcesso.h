#pragma once
// The time zone of the whole process, fixed once at the start of main() by
// every program (quorvel, qvtool, qvtool-ui) and by the benchmark that reads
// dates and times, so that it measures them as they run.

// With no TZ set, names the system's own zone file in TZ: the same zone, but
// the C library no longer asks the system at every conversion of a moment to
// or from local time whether that file changed. A TZ already set is kept.
void FixaFusoHorarioDoProcesso();
