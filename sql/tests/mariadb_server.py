"""A throw-away MariaDB server with the module built here, for one command:
the command runs with NUMERANT_MARIADB_SOCKET set to the server's socket
(no network: --skip-networking), and the server and its folder are dropped
after, whatever the command's result (an interrupt or a SIGTERM included).
The module is staged in a plugin folder of the server's own, so the
system's folder is neither read nor written. The server is started again
between the command's parts when the command asks (it runs RESTART, a
file, in the folder: see restart() in mariadb_test.py).

Usage: mariadb_server.py MODULE -- COMMAND...
(MODULE a folder: the server loads its modules from there, as it finds
them: the package check's installed one)"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SERVER = shutil.which("mariadbd") or "/usr/sbin/mariadbd"
INSTALL_DB = shutil.which("mariadb-install-db") or "/usr/bin/mariadb-install-db"


def start(folder):
    """The server on the folder's socket; its process once it answers."""
    arguments = [SERVER, "--no-defaults", f"--datadir={folder}/data", f"--socket={folder}/socket",
                 f"--plugin-dir={folder}/plugin", f"--pid-file={folder}/server.pid",
                 f"--log-error={folder}/server.log", "--skip-networking",
                 "--innodb-buffer-pool-size=32M", "--skip-log-bin"]
    if os.geteuid() == 0:
        arguments.append("--user=root")
    server = subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(300):
        if server.poll() is not None:
            break
        if os.path.exists(f"{folder}/socket"):
            probe = subprocess.run(["mariadb", f"--socket={folder}/socket", "-uroot", "-e", "SELECT 1"],
                                   capture_output=True, check=False)
            if probe.returncode == 0:
                return server
        time.sleep(0.1)
    log = open(f"{folder}/server.log", errors="replace").read()[-2000:]
    stop(server)
    raise SystemExit(f"mariadb server: it did not start:\n{log}")


def stop(server):
    if server.poll() is None:
        server.terminate()
        try:
            server.wait(timeout=60)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


def main():
    separator = sys.argv.index("--")
    [module] = sys.argv[1:separator]
    command = sys.argv[separator + 1:]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    folder = tempfile.mkdtemp(prefix="numerant-mariadb-")
    server = None
    try:
        if os.path.isdir(module):
            os.symlink(os.path.abspath(module), f"{folder}/plugin")
        else:
            os.mkdir(f"{folder}/plugin")
            shutil.copyfile(module, f"{folder}/plugin/numerant_mariadb.so")
        install = [INSTALL_DB, "--no-defaults", f"--datadir={folder}/data",
                   "--auth-root-authentication-method=normal", "--skip-test-db"]
        if os.geteuid() == 0:
            install.append("--user=root")
        subprocess.run(install, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        server = start(folder)
        environment = dict(os.environ, NUMERANT_MARIADB_SOCKET=f"{folder}/socket",
                           NUMERANT_MARIADB_RESTART=f"{folder}/restart")
        child = subprocess.Popen(command, env=environment)
        # The command asks for a restart by writing the file and waiting
        # for it to go.
        while child.poll() is None:
            if os.path.exists(f"{folder}/restart"):
                stop(server)
                server = start(folder)
                os.remove(f"{folder}/restart")
            time.sleep(0.05)
        return child.returncode
    finally:
        if server is not None:
            stop(server)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
