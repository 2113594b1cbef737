# Sourced by the test and benchmark scripts: starts a throwaway PostgreSQL
# cluster on 127.0.0.1 (QV_PG_FSYNC=on keeps the server's fsync; the tests
# turn it off), exports QV_PG_HOST/PORT/USER/PASSWORD and removes the cluster
# when the script exits.
pgbin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$pgbin/initdb" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }
pgdir="$(mktemp -d /tmp/qv-pg.XXXXXX)"
as_postgres() {
  if [ "$(id -un)" = postgres ]; then "$@"
  elif [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"
  else sudo -u postgres "$@"; fi
}
cleanup() {
  as_postgres "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true
  if [ "$(id -u)" -eq 0 ]; then rm -rf "$pgdir"; else sudo rm -rf "$pgdir" 2>/dev/null || rm -rf "$pgdir"; fi
}
trap cleanup EXIT
chmod 755 "$pgdir"
if [ "$(id -un)" != postgres ]; then
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$pgdir"; else sudo chown postgres "$pgdir"; fi
fi
free_port() {
  local p
  for _ in $(seq 1 200); do
    p=$(( 20000 + RANDOM % 40000 ))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
  return 1
}
port="$(free_port)"
as_postgres "$pgbin/initdb" -D "$pgdir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
# A port taken between the check and the start is tried again with another.
started=0
for attempt in 1 2 3 4 5; do
  if as_postgres "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w \
       -o "-h 127.0.0.1 -p $port -k $pgdir -c max_connections=200 -c fsync=${QV_PG_FSYNC:-off}" start >/dev/null; then
    started=1; break
  fi
  port="$(free_port)"
done
if [ "$started" != 1 ]; then
  echo "PostgreSQL test server did not start:" >&2
  cat "$pgdir/server.log" >&2 || true
  exit 1
fi
export QV_PG_HOST=127.0.0.1 QV_PG_PORT="$port" QV_PG_USER=postgres QV_PG_PASSWORD=
