#!/usr/bin/env python3
"""The Zelq side of the shared consolidation benchmark (run.sh's ZELQ_SIDE contract).

    ZELQ_SIDE=bench/ZelqSide.py /work/shared/bench/run.sh
    DATA=/tmp/zelq-bench-data-wide-10000000-20261231 OUT=/tmp/out QUERIES=b,one bench/ZelqSide.py

Builds the release server (unless ZELQ_SERVER names one), starts it in a temporary folder,
loads DATA through the command language (CREATE DIMENSIONS, CREATE ITEMS, CREATE TABLE, SET
RECORDS in large batches) and times each query as a client sees it: request sent, whole reply
read, one TCP connection per request; once cold, then RUNS warm, at one thread (THREADS=FALSE)
and at all threads, the queries taking turns run by run. Writes one JSON line per query and
thread count to $OUT/zelq.jsonl and the load time to stderr; with b and b_visual both asked
for, also what the formula graph of b_visual adds to query b.

A query is one entry of QUERIES below: its request lines (without TABLE and UID) and the
function that turns the reply's rows into the checksums. Add one there.
"""
import json
import os
import shutil
import re
import socket
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# ---- the wire ----

def request(port, lines):
    """Sends the lines, returns (seconds until the whole reply was read, reply bytes)."""
    payload = struct.pack(">I", len(lines)) + "".join(l + "\r\n" for l in lines).encode()
    start = time.perf_counter()
    s = socket.create_connection(("127.0.0.1", port))
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    s.sendall(payload)
    head = b""
    while len(head) < 8:
        chunk = s.recv(8 - len(head))
        if not chunk:
            raise RuntimeError("connection closed before the reply length")
        head += chunk
    (size,) = struct.unpack(">Q", head)
    body = bytearray(size)
    view = memoryview(body)
    got = 0
    while got < size:
        n = s.recv_into(view[got:], size - got)
        if n == 0:
            raise RuntimeError("connection closed inside the reply")
        got += n
    elapsed = time.perf_counter() - start
    s.close()
    return elapsed, bytes(body)


def parse(body):
    """The reply's output lines, statistic lines, field list and rows."""
    at = 0

    def count():
        nonlocal at
        (n,) = struct.unpack_from("<i", body, at)
        at += 4
        return n

    def text():
        nonlocal at
        n = count()
        s = body[at:at + n].decode()
        at += n
        return s

    output, statistic, fields, rows = [], [], [], []
    while True:
        tag = text()
        if tag == "End":
            break
        if tag in ("Output", "Statistic"):
            lines = [text() for _ in range(count())]
            (output if tag == "Output" else statistic).extend(lines)
        elif tag == "Fields":
            fields += [(text(), text()) for _ in range(count())]
        elif tag == "Records":
            for _ in range(count()):
                row = []
                for _, kind in fields:
                    if kind == "String":
                        row.append(text())
                    elif kind == "Double":
                        row.append(struct.unpack_from("<d", body, at)[0]); at += 8
                    elif kind == "Int64":
                        row.append(struct.unpack_from("<q", body, at)[0]); at += 8
                    elif kind == "Integer":
                        row.append(count())
                    elif kind == "Boolean":
                        row.append(body[at] != 0); at += 1
                rows.append(row)
        else:
            raise RuntimeError("unknown part " + tag)
    return output, statistic, fields, rows


class Server:
    def __init__(self, binary, db=None):
        self.folder = tempfile.mkdtemp(prefix="zelq-side-")
        db = db or os.path.join(self.folder, "db")
        self.db = db
        if not os.path.exists(os.path.join(db, "Control.txt")):
            os.makedirs(os.path.join(db, "Files"), exist_ok=True)
            with open(os.path.join(db, "Control.txt"), "w", newline="") as f:
                f.write("Database=Bench\r\nOffsetMonth=1\r\nVersion=11\r\n")
        control = os.path.join(self.folder, "Control.txt")
        with open(control, "w", newline="") as f:
            f.write("TCPPort=0\r\nTCPIP=IPv4:127.0.0.1\r\nDirectory=%s\r\n" % db)
        os.chmod(control, 0o600)
        env = dict(os.environ, XDG_DATA_HOME=self.folder, HOME=self.folder)
        self.console = open(os.path.join(self.folder, "console.txt"), "w")
        self.process = subprocess.Popen([binary, "/PROCESS", "/CONTROLFILE=" + control], env=env,
                                        stdout=self.console, stderr=subprocess.STDOUT)
        self.port = None
        for _ in range(300):
            with open(os.path.join(self.folder, "console.txt")) as f:
                m = re.search(r"^Listening on.* port (\d+)", f.read(), re.M)
            if m:
                self.port = int(m.group(1))
                break
            time.sleep(0.1)
        if not self.port:
            self.stop()
            raise RuntimeError("the server did not start")
        out, _, _, rows = self.send(["CONNECT", "USER=SYS", "PASSWORD=mork", "DATABASE=Bench"], uid=False)
        self.uid = next(v for row in rows for v in row if isinstance(v, str) and re.fullmatch(r"[0-9A-F]{64,}", v))

    def send(self, lines, uid=True, check=True):
        _, body = request(self.port, lines + (["UID=" + self.uid] if uid else []))
        result = parse(body)
        if check and (not result[0] or result[0][0] != "OK"):
            raise RuntimeError("%s: %s" % (lines[0], result[0][:3]))
        return result

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.console.close()
        # The temporary folder goes (with its database, unless ZELQ_DB kept that elsewhere).
        shutil.rmtree(self.folder, ignore_errors=True)


# ---- loading ----

def read_meta(data):
    meta = {}
    with open(os.path.join(data, "meta.env")) as f:
        for line in f:
            if "=" in line:
                k, v = line.strip().split("=", 1)
                meta[k] = v
    return meta


def load(server, data, meta):
    d4 = meta.get("D4", "Version")
    dims = ["Product", "Region", "Customer", d4]
    server.send(["CREATE DIMENSIONS", "DIMENSION=" + ",".join(dims)])
    for d in dims:
        names = []
        with open(os.path.join(data, "items_%s.csv" % d)) as f:
            next(f)
            for line in f:
                names.append(line.split(",")[1])
        # Items take the numbers from 1000 in the order made, so names and numbers agree.
        for i in range(0, len(names), 5000):
            server.send(["CREATE ITEMS", "DIMENSION=" + d, "ITEM=" + ",".join(names[i:i + 5000])])
    server.send(["CREATE TABLE", "TABLE=Bench", "DIMENSION=" + ",".join(dims + ["Month"]),
                 "DOUBLE=Value,Quantity"])
    # The records come in through IMPORT TABLE from the database's Files folder (a hard link
    # where the file system allows, else a copy).
    files = os.path.join(server.db, "Files")
    os.makedirs(files, exist_ok=True)
    target = os.path.join(files, "records.csv")
    if not os.path.exists(target):
        try:
            os.link(os.path.join(data, "records.csv"), target)
        except OSError:
            shutil.copyfile(os.path.join(data, "records.csv"), target)
    start = time.perf_counter()
    server.send(["IMPORT TABLE", "TABLE=Bench", "FILE=records.csv", "HEADERS=1", "FIELDSEPARATOR=COMMA",
                 "DIMENSION=[Product].[COLUMN1],[Region].[COLUMN2],[Customer].[COLUMN3],[%s].[COLUMN4]" % d4,
                 "DIMENSION=[Month].[COLUMN5]", "FIELD=[Value].[COLUMN6],[Quantity].[COLUMN7]"])
    print("zelq IMPORT TABLE: %.1f s" % (time.perf_counter() - start), file=sys.stderr)
    load_trees(server, data)


def tree_lines(data, name):
    """The nodes of a tree file, parents first: (kind, parent, name, factor, NodeId)."""
    with open(os.path.join(data, name)) as f:
        next(f)
        for line in f:
            kind, parent, node, factor, node_id = line.rstrip("\n").split(",")[:5]
            yield kind, parent, node, factor, int(node_id)


def load_trees(server, data):
    """The product tree of tree.csv as Main, that of tree_neg.csv (other factors) as Neg."""
    for tree, name in (("Main", "tree.csv"), ("Neg", "tree_neg.csv")):
        lines = [("SUM=" if kind == "SUM" else "ITEM=") + "\t".join([parent, node] + [""] * 11 + [factor])
                 for kind, parent, node, factor, _ in tree_lines(data, name)]
        server.send(["SET TREE ITEMS", "DIMENSION=Product", "TREE=" + tree, "CREATE=TRUE"] + lines)


# ---- queries ----

def sums_b(fields, rows):
    names = [f for f, _ in fields]
    ir, iv, im, ival, iq = (names.index(n) for n in ("Region", "D4", "Month", "Value", "Quantity"))
    value = sum(r[ival] for r in rows)
    quantity = sum(r[iq] for r in rows)
    wsum = 0.0
    for r in rows:
        key = int(r[ir]) + 3 * int(r[iv]) + 5 * int(r[im].replace("-", ""))
        wsum += (r[ival] + r[iq]) * (key % 7 + 1)
    return value, quantity, wsum


def sums_plain(fields, rows):
    names = [f for f, _ in fields]
    value = sum(r[names.index("Value")] for r in rows)
    quantity = sum(r[names.index("Quantity")] for r in rows)
    return value, quantity, value + quantity


def sums_tree(fields, rows):
    """A tree row's key is its node's NodeId, found by the node's name (TreeItem)."""
    global NODE_IDS
    if NODE_IDS is None:
        NODE_IDS = {node: node_id for _, _, node, _, node_id in tree_lines(os.environ["DATA"], "tree.csv")}
    names = [f for f, _ in fields]
    ii, ival, iq = (names.index(n) for n in ("TreeItem", "Value", "Quantity"))
    value = sum(r[ival] for r in rows)
    quantity = sum(r[iq] for r in rows)
    wsum = sum((r[ival] + r[iq]) * (NODE_IDS[r[ii]] % 7 + 1) for r in rows)
    return value, quantity, wsum


NODE_IDS = None


def queries(meta, data):
    d4 = meta.get("D4", "Version")
    with open(os.path.join(data, "records.csv")) as f:
        next(f)
        one = next(f).split(",")  # the first record's items
    tree = ["CONSOLIDATE TREE", "SUM=[Value],[Quantity]", "NULLS=FALSE"]
    month_from, month_to = meta.get("FILTER_MONTH_FROM", "202601"), meta.get("FILTER_MONTH_TO", "202612")
    c_filter = ["FILTER=[Region].[%s]" % meta.get("FILTER_REGION", "1000"),
                "FILTERRANGE=[Month].[%s-%s].[%s-%s]" % (month_from[:4], month_from[4:], month_to[:4], month_to[4:])]
    return {
        # every node of the product tree with records below it (sums carry the factors below them)
        "a": (tree + ["TREE=[Product].[Main]"], sums_tree),
        # (a) on tree_neg.csv
        "a_neg": (tree + ["TREE=[Product].[Neg]"], sums_tree),
        # (a) for one region and the twelve months of a year
        "c": (tree + ["TREE=[Product].[Main]"] + c_filter, sums_tree),
        # group by Region, Version (Channel), Month with both sums
        "b": (["CONSOLIDATE RECORDS", "DIMENSION=[Region],[%s].[D4],[Month]" % d4, "SUM=Value,Quantity"], sums_b),
        # (b) with a formula graph of 5 items over its rows: X = Value * (1 - Quantity)
        "b_visual": (["CONSOLIDATE RECORDS", "DIMENSION=[Region],[%s].[D4],[Month]" % d4, "SUM=Value,Quantity",
                      "CALCDOUBLE=[X].[X]", "VISUALGROUP=X",
                      "VISUALITEM=Multiplication", "VISUALITEMID=m", "VISUALITEMINPUT=v", "VISUALITEMINPUT=s",
                      "VISUALITEM=Field", "VISUALITEMID=v", "VISUALITEMINPUT=Value",
                      "VISUALITEM=Subtraction", "VISUALITEMID=s", "VISUALITEMINPUT=n", "VISUALITEMINPUT=q",
                      "VISUALITEM=Number", "VISUALITEMID=n", "VISUALITEMINPUT=1",
                      "VISUALITEM=Field", "VISUALITEMID=q", "VISUALITEMINPUT=Quantity"], sums_b),
        # one cell: every dimension filtered to one item
        "one": (["CONSOLIDATE RECORDS",
                 "FILTER=[Product].[%s],[Region].[%s],[Customer].[%s],[%s].[%s],[Month].[%s]" % (one[0], one[1], one[2], d4,
                                                                                         one[3], one[4]),
                 "SUM=Value,Quantity"], sums_plain),
    }


def main():
    data = os.environ["DATA"]
    out = os.environ.get("OUT", data)
    runs = int(os.environ.get("RUNS", "5"))
    threads_all = int(os.environ.get("THREADS_ALL", str(os.cpu_count())))
    meta = read_meta(data)
    table = queries(meta, data)
    wanted = [q for q in os.environ.get("QUERIES", "b").split(",") if q in table]
    if "b" in wanted and "one" not in wanted:
        wanted.append("one")
    binary = os.environ.get("ZELQ_SERVER")
    if not binary:
        print("building the release server...", file=sys.stderr)
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release", "--target", "ZelqServer", "-j3"], cwd=ROOT,
                       check=True, stdout=subprocess.DEVNULL)
        binary = os.path.join(ROOT, "build", "release", "server", "app", "ZelqServer")
    # ZELQ_DB keeps the loaded database between runs (saved after the first load).
    db = os.environ.get("ZELQ_DB")
    loaded = bool(db) and os.path.isdir(os.path.join(db, "Tables"))
    server = Server(binary, db)
    try:
        if not loaded:
            start = time.perf_counter()
            load(server, data, meta)
            print("zelq load: %.1f s" % (time.perf_counter() - start), file=sys.stderr)
            if db:
                server.send(["SAVE DATABASE"])
        best = {}
        with open(os.path.join(out, "zelq.jsonl"), "w") as f:
            for threads in (1, threads_all):
                # The queries take turns, run by run, so that a busy machine weighs on all
                # of them alike and their differences stay readable.
                times, bodies = {name: [] for name in wanted}, {}
                for _ in range(runs + 1):
                    for name in wanted:
                        request_lines = table[name][0] + ["TABLE=Bench", "THREADS=" + ("FALSE" if threads == 1 else
                                                                                        "TRUE"), "UID=" + server.uid]
                        elapsed, bodies[name] = request(server.port, request_lines)
                        times[name].append(elapsed * 1000)
                for name in wanted:
                    output, statistic, fields, rows = parse(bodies[name])
                    if not output or output[0] != "OK":
                        raise RuntimeError("%s: %s" % (name, output[:3]))
                    warm = sorted(times[name][1:])
                    value, quantity, wsum = table[name][1](fields, rows)
                    line = {"engine": "zelq", "query": name, "threads": threads, "ms_best": round(warm[0], 3),
                            "ms_median": round(warm[len(warm) // 2], 3), "rows": len(rows),
                            "sum": round(value + quantity, 2), "sum_value": value, "sum_quantity": quantity,
                            "wsum": wsum}
                    f.write(json.dumps(line) + "\n")
                    print(json.dumps(line), file=sys.stderr)
                    best[(name, threads)] = warm[0]
                if "b" in times and "b_visual" in times:
                    # Run by run the two were timed one after the other: the median of those
                    # differences is steadier than the difference of the bests on a busy machine.
                    diffs = sorted(v - p for p, v in zip(times["b"][1:], times["b_visual"][1:]))
                    best[("diff", threads)] = diffs[len(diffs) // 2]
        # The formula graph's cost: (b) with and without it, measured in this same run.
        for threads in (1, threads_all):
            if ("b", threads) in best and ("b_visual", threads) in best:
                plain, graph = best[("b", threads)], best[("b_visual", threads)]
                print("b_visual vs b at %d thread(s): best %.3f ms vs %.3f ms, the graph adds %.3f ms; median of the "
                      "run-by-run differences %.3f ms (target <= 5 ms)" %
                      (threads, graph, plain, graph - plain, best[("diff", threads)]), file=sys.stderr)
    finally:
        server.stop()


if __name__ == "__main__":
    main()
