#!/usr/bin/env bash
# Builds the benchmarks in Release (into ./build-release; QV_BENCH_BUILD_DIR
# and QV_BENCH_BUILD_TYPE choose others) and runs them all. Where a layer
# wraps a library, the raw library runs in the same program, the two sides
# taking turns; read the "ratio" counters
# (ours over raw, medians of the rounds). The PostgreSQL cases run on the
# server QV_PG_HOST/QV_PG_PORT/QV_PG_USER (QV_PG_PASSWORD) names, or on a
# throwaway cluster started here (with fsync on) when none is named.
# Extra arguments go to every benchmark program (for example
# --benchmark_filter=Lookups).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QV_BENCH_BUILD_DIR:-$top/build-release}"
# Every benchmark program; those with windows run on Qt's offscreen platform,
# so a machine without a display runs them all. bench_loja_grande makes its
# shop-size model on its first run (minutes) and keeps it for the next.
benches=(bench_data bench_xml_validate bench_nfe_xml_writer bench_nfe_xml_writer_glibc bench_startup bench_xml_sign bench_lookups
  bench_sales_screen bench_sale_recording bench_nfce_emissao bench_nfe_montagem bench_nfe_item_tax bench_purchase_import
  bench_tabs bench_period_reports bench_table_map bench_danfe_retrato bench_danfce_bobina bench_gerenciador_nfce
  bench_product_list bench_blocoh bench_inicio bench_loja_grande
  bench_hostile_xml bench_number_text)
QV_BUILD_DIR="$build" QV_BUILD_TYPE="${QV_BENCH_BUILD_TYPE:-Release}" "$top/scripts/build.sh" --target "${benches[@]}"
if [ -z "${QV_PG_HOST:-}" ]; then
  # shellcheck source=scripts/throwaway-postgres.sh
  QV_PG_FSYNC=on source "$top/scripts/throwaway-postgres.sh"
fi
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
for b in "${benches[@]}"; do
  echo "== $b"
  (cd "$build/bench" && "./$b" "$@")
done
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
