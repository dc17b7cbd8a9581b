#!/bin/sh
# Makes a throwaway CA, a server certificate for 127.0.0.1 signed by it, and a second CA that
# signs nothing (for clients that must not trust the server). Usage: make-test-certs.sh DIR
set -eu
dir=$1
cd "$dir"
ec() { echo "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"; }
# shellcheck disable=SC2046
openssl req -x509 $(ec) -keyout ca.key -out ca.pem -days 2 -subj "/CN=Orvik sign-in test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
# shellcheck disable=SC2046
openssl req -x509 $(ec) -keyout other-ca.key -out other-ca.pem -days 2 -subj "/CN=Unrelated CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
# shellcheck disable=SC2046
openssl req $(ec) -keyout server.key -out server.csr -subj "/CN=127.0.0.1" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n' >server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
  -extfile server.ext -out server.pem 2>/dev/null
mkdir -p ca-dir
cp ca.pem ca-dir/
openssl rehash ca-dir >/dev/null 2>&1
