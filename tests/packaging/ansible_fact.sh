#!/usr/bin/env bash
# The Ansible local fact: a fixture's table served as this machine's through
# the kernel's table files, in a private mount namespace (tmpfs over
# /sys/firmware: nothing outside the namespace sees it), and Ansible's fact
# gathering against localhost with the local connection, the fact script in
# its fact path. ansible_local.nimra_smbios must hold the fixture's machine ID.
# Needs root (the mount namespace) and ansible-core; skipped (77) without them.
# ansible_fact.sh SOURCE_DIR TOOL DUMP_FILE WORK_DIR
set -euo pipefail
src=$1 tool=$2 dump=$3 work=$4
if [ "${NIMRA_IN_NAMESPACE:-}" != 1 ]; then
  command -v ansible >/dev/null || { echo "ansible-core is not installed: skipped"; exit 77; }
  [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null || { echo "no private mount namespace (root needed): skipped"; exit 77; }
  rm -rf "$work"; mkdir -p "$work/facts.d" "$work/tables"
  # The kernel's two files from the dump: the entry point alone, the table alone.
  "$tool" "$dump" --dump-bin "$work/dmi.bin" >/dev/null
  case $(head -c 5 "$work/dmi.bin") in
    _SM3_) ep_length=$(od -An -tu1 -j6 -N1 "$work/dmi.bin") ;;
    *) ep_length=$(od -An -tu1 -j5 -N1 "$work/dmi.bin") ;;
  esac
  head -c $((ep_length)) "$work/dmi.bin" >"$work/tables/smbios_entry_point"
  tail -c +33 "$work/dmi.bin" >"$work/tables/DMI"
  expected=$("$tool" "$dump" --identity | sed -n 's/^Machine ID: //p')
  [ -n "$expected" ] || { echo "FAIL: the fixture has no machine ID"; exit 1; }
  cp "$src/packaging/ansible/nimra_smbios.fact" "$work/facts.d/"
  NIMRA_IN_NAMESPACE=1 NIMRA_EXPECTED_ID=$expected exec unshare -m "$0" "$@"
fi

mount --make-rprivate / 2>/dev/null || true
mount -t tmpfs nimra-tables /sys/firmware
mkdir -p /sys/firmware/dmi/tables
cp "$work/tables/DMI" "$work/tables/smbios_entry_point" /sys/firmware/dmi/tables/
# The fact runs the tool by name, as on an administered host.
export PATH="$(dirname "$tool"):$PATH"
export ANSIBLE_LOCAL_TEMP=$work/ansible-tmp ANSIBLE_HOME=$work/ansible-home ANSIBLE_NOCOLOR=1
ansible localhost -i localhost, -c local -m ansible.builtin.setup \
  -a "fact_path=$work/facts.d filter=ansible_local" >"$work/ansible.out" 2>&1 ||
  { cat "$work/ansible.out"; echo "FAIL: ansible setup"; exit 1; }
python3 - "$work/ansible.out" "$NIMRA_EXPECTED_ID" <<'PY'
import json, sys
text = open(sys.argv[1]).read()
facts = json.loads(text[text.index("{"):])["ansible_facts"]["ansible_local"]["nimra_smbios"]
got = facts["identity"]["machineId"]
if got != sys.argv[2]:
    sys.exit("FAIL: ansible_local.nimra_smbios.identity.machineId is %r, not %r" % (got, sys.argv[2]))
print("ok: ansible_local.nimra_smbios.identity.machineId =", got)
PY
