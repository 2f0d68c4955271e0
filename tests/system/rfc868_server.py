#!/usr/bin/python3
"""A Time Protocol server that answers every connection with fixed bytes and closes it.

Usage: rfc868_server.py ADDRESS PORT HEX   (HEX "" closes without sending anything)
Prints "ready" once it listens.
"""
import socket
import sys


def main():
    address, port, answer = sys.argv[1], int(sys.argv[2]), bytes.fromhex(sys.argv[3])
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind((address, port))
    server.listen(8)
    print("ready", flush=True)
    while True:
        peer, _ = server.accept()
        with peer:
            if answer:
                peer.sendall(answer)


if __name__ == "__main__":
    main()
