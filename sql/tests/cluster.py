"""A throw-away PostgreSQL server with the extension built here, for one
command: the command runs with PGHOST, PGPORT, PGUSER and PGDATABASE set to
the server, and the server and its folder are dropped after, whatever the
command's result (an interrupt or a SIGTERM included).

The server is the system's own postgres, copied into a staged tree that
mirrors pg_config's folders: PostgreSQL finds its share and library folders
relative to its executable, so the copy reads the extension's control
file, script and module from the stage, beside links to every file of the
system's own. Run as root, the server runs as the user postgres.

Usage: cluster.py MODULE EXTENSION_FILE... -- COMMAND...
(the control file and the scripts, each staged under its own name)"""

import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile

PORT = "5432"  # of the socket in the cluster's own folder: no other server sees it


def pg_config(option):
    return subprocess.run([os.environ.get("PG_CONFIG", "pg_config"), option], capture_output=True,
                          text=True, check=True).stdout.strip()


def linked_copy(source, destination, own_files):
    """destination as a folder of links to source's entries, and own_files
    (name: path) copied in beside them."""
    os.makedirs(destination, exist_ok=True)
    for name in os.listdir(source):
        if name not in own_files and not os.path.exists(os.path.join(destination, name)):
            os.symlink(os.path.join(source, name), os.path.join(destination, name))
    for name, path in own_files.items():
        shutil.copyfile(path, os.path.join(destination, name))


def stage(root, module, extension_files):
    bindir, sharedir, libdir = (pg_config(o) for o in ("--bindir", "--sharedir", "--pkglibdir"))
    staged_bin = root + bindir
    os.makedirs(staged_bin)
    shutil.copy2(os.path.join(bindir, "postgres"), staged_bin)
    extension = os.path.join(sharedir, "extension")
    linked_copy(extension, root + extension,
                {os.path.basename(path): path for path in extension_files})
    linked_copy(sharedir, root + sharedir, {})
    linked_copy(libdir, root + libdir, {"numerant.so": module})
    return bindir, os.path.join(staged_bin, "postgres")


def main():
    separator = sys.argv.index("--")
    module, *extension_files = sys.argv[1:separator]
    command = sys.argv[separator + 1:]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    folder = tempfile.mkdtemp(prefix="numerant-postgresql-")
    server_user = None
    if os.geteuid() == 0:
        try:
            server_user = pwd.getpwnam("postgres")
        except KeyError:
            print("cluster: run as root, and no user postgres to run the server as")
            return 77
    os.chmod(folder, 0o755)
    data, socket, log = (os.path.join(folder, name) for name in ("data", "socket", "server.log"))
    os.mkdir(socket)
    open(log, "w").close()
    if server_user:
        for path in (folder, socket, log):
            os.chown(path, server_user.pw_uid, server_user.pw_gid)

    def as_server(arguments, **options):
        def drop():
            if server_user:
                os.setgid(server_user.pw_gid)
                os.setuid(server_user.pw_uid)
        return subprocess.run(arguments, preexec_fn=drop, cwd=folder, **options)

    bindir = None
    started = False
    try:
        bindir, postgres = stage(os.path.join(folder, "stage"), module, extension_files)
        as_server([os.path.join(bindir, "initdb"), "-D", data, "-A", "trust", "-U", "postgres",
                   "-E", "UTF8", "--locale=C", "--no-sync"], check=True, stdout=subprocess.DEVNULL)
        started = True
        as_server([os.path.join(bindir, "pg_ctl"), "-D", data, "-p", postgres, "-l", log, "-w",
                   "-o", f"-k {socket} -p {PORT} -c listen_addresses= -c fsync=off", "start"],
                  check=True, stdout=subprocess.DEVNULL)
        environment = dict(os.environ, PGHOST=socket, PGPORT=PORT, PGUSER="postgres",
                           PGDATABASE="postgres", NUMERANT_PG_BINDIR=bindir)
        return subprocess.run(command, env=environment, check=False).returncode
    except subprocess.CalledProcessError as error:
        print(f"cluster: {error}")
        with open(log, encoding="utf-8", errors="replace") as server_log:
            print(server_log.read())
        return 1
    finally:
        if started:
            as_server([os.path.join(bindir, "pg_ctl"), "-D", data, "-m", "immediate", "-w", "stop"],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
