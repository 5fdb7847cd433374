#!/usr/bin/env bash
# Writes a site file (H264Site.ini, as the launcher writes it) whose only
# site is the recorder simulator on this machine:
#   scripts/write-first-site.sh FILE PORT
# The file holds the simulator's administrator password: mode 0600.
set -euo pipefail
file=$1
port=$2
mkdir -p "$(dirname "$file")"
umask 077
printf '[SETUP_INFO]\r\nNUMBER=2\r\n\r\n[DVR1]\r\nTYPE=0\r\nIP=127.0.0.1\r\nPORT=%s\r\nID=admin\r\nPWD=1234\r\nDDNS_MEMBER=\r\nDDNS_NAME=\r\nLOCATION=Recorder simulator\t\r\n' \
  "$port" >"$file"
chmod 600 "$file"
