#!/bin/sh
# Certificates for the crash report upload tests, made fresh in folder $1:
#   ca.pem                      a test certificate authority (the only one the
#                               tests tell the uploader to trust)
#   server.pem, server.key      127.0.0.1's certificate, issued by that CA
#   untrusted.pem, untrusted.key  a self-signed certificate for 127.0.0.1
#   other-name.pem, other-name.key  issued by that CA for another host name
#                               (login.marrowkick.example), served on 127.0.0.1
# The address is named both as an IP address and as a DNS name: Schannel's
# name check (through libcurl) looks at DNS names only.
set -eu
folder=$1
openssl=${OPENSSL:-openssl}
cd "$folder"
"$openssl" req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
  -subj "/CN=Marrowkick Test Report CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
"$openssl" req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj "/CN=127.0.0.1" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1,DNS:127.0.0.1\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n' > server.ext
"$openssl" x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 \
  -extfile server.ext 2>/dev/null
"$openssl" req -x509 -newkey rsa:2048 -nodes -keyout untrusted.key -out untrusted.pem -days 2 -subj "/CN=127.0.0.1" \
  -addext "subjectAltName=IP:127.0.0.1,DNS:127.0.0.1" 2>/dev/null
"$openssl" req -newkey rsa:2048 -nodes -keyout other-name.key -out other-name.csr \
  -subj "/CN=login.marrowkick.example" 2>/dev/null
sed 's/^subjectAltName=.*/subjectAltName=DNS:login.marrowkick.example/' server.ext > other-name.ext
"$openssl" x509 -req -in other-name.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out other-name.pem -days 2 \
  -extfile other-name.ext 2>/dev/null
