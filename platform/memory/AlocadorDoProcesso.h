#pragma once
// The allocator settings of the whole process, made once at the start of
// main() by every program that writes notes (quorvel, qvtool, qvtool-ui) and
// by the benchmark that measures the writer, so that it measures them as they
// run.

namespace qvplatform {

void AjustaAlocadorDoProcesso();

} // namespace qvplatform
