#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_vorq_reader into fuzz/seeds/vorq_reader.

The first byte of a seed picks the mode (0: a whole file; 1: sample rows; 2: channel table;
3: manifest, each placed into an otherwise valid file; 4: a shape grown from a few bytes:
target document, shape, 16-bit count, snippet). Run again after a format change.
"""
import hashlib
import io
import json
import pathlib
import zipfile

here = pathlib.Path(__file__).parent / "seeds" / "vorq_reader"
here.mkdir(parents=True, exist_ok=True)

channels = {"schemaVersion": "1.0", "channels": [
    {"id": "motor.target_rpm", "label": "RPM objetivo", "valueType": "int64", "unit": "rpm",
     "interpolation": "step", "category": "motor", "audience": "basic", "defaultVisible": True},
    {"id": "esc.telemetry_quality", "label": "Calidad", "valueType": "float64", "unit": "%",
     "interpolation": "linear"},
    {"id": "timer.state", "label": "Estado", "valueType": "enum", "unit": "1", "interpolation": "step",
     "enumValues": {"0": "safe", "7": "governor"}},
    {"id": "governor.active", "label": "Activo", "valueType": "bool", "unit": "1", "interpolation": "step"},
    {"id": "note", "label": "Nota", "valueType": "string", "unit": "1", "interpolation": "step"},
]}
rows = "[0,1,11500,100.0,7,true,\"a\"]\n[100000,2,11480,97.5,7,false,null]\r\n\n[200000,null,null,5,0,null,\"ñ\"]\n"
manifest = {"format": "vorq-telemetry", "formatVersion": "1.0", "fileId": "00000000-0000-4000-8000-000000000000",
            "createdAtUtc": "2025-03-01T09:05:07.000Z",
            "createdBy": {"application": "Vorq Telemetry", "version": "0.17.3+29", "platform": "qt"},
            "sessions": [{"id": "session-0001", "path": "sessions/session-0001/",
                          "startedAtUtc": "2025-03-01T09:05:07.000Z", "durationUs": 200000, "sampleCount": 3}]}
metadata = {"sessionId": "session-0001", "startedAtUtc": "2025-03-01 10:05:07+01:00", "device": {},
            "configuration": {"motor.target_rpm": 11500}, "capture": {"complete": True}}


def vorq(compression, extra=()):
    entries = [("manifest.json", json.dumps(manifest, indent=2, ensure_ascii=False) + "\n"),
               ("sessions/session-0001/metadata.json", json.dumps(metadata, indent=2) + "\n"),
               ("sessions/session-0001/channels.json", json.dumps(channels, indent=2, ensure_ascii=False) + "\n"),
               ("sessions/session-0001/samples.jsonl", rows), *extra]
    files = {name: hashlib.sha256(text.encode()).hexdigest() for name, text in entries}
    entries.append(("checksums.json", json.dumps({"algorithm": "sha256", "files": files}, indent=2) + "\n"))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", compression) as archive:
        for name, text in entries:
            archive.writestr(name, text.encode())
    return out.getvalue()


seeds = {
    "file_deflated": b"\x00" + vorq(zipfile.ZIP_DEFLATED),
    "file_stored": b"\x00" + vorq(zipfile.ZIP_STORED, [("./notes.txt", "hola")]),
    "file_truncated": b"\x00" + vorq(zipfile.ZIP_DEFLATED)[:300],
    "rows": b"\x01" + ("[0,7,11500,11480,11470,11475,true,900,2,1,910,3,1,0,75.0,3,true,3,true,-20,1.5,-0.25,1e-7,880,905]\n" * 3).encode(),
    "rows_odd": b"\x01[0,null,99999999999999999999999,5.0,\"x\",[1],{\"a\":1}]\r\n \n{}\n12\n",
    "channels": b"\x02" + json.dumps(channels).encode(),
    "manifest": b"\x03" + json.dumps(manifest).encode(),
    # Grown shapes: document (0 manifest, 1 metadata, 2 channels, 3 checksums, 4 rows), shape
    # (0 arrays, 1 objects, 2 + 4 * line end rows, 3 members), count (little-endian), snippet.
    "grown_deep_metadata": bytes([4, 1, 0, 0x50, 0x61]) + b"0",
    "grown_deep_row_objects": bytes([4, 4, 1, 0x50, 0x61]) + b"1",
    "grown_cr_rows": bytes([4, 4, 2 + 4 * 1, 0x20, 0x4E]),
    "grown_lf_cr_rows": bytes([4, 4, 2 + 4 * 3, 0x10, 0x27]),
    "grown_large_configuration": bytes([4, 1, 3, 0xFF, 0xFF]) + b"[1,2]",
    "grown_deep_checksums": bytes([4, 3, 0, 0x00, 0x10]),
}
for name, data in seeds.items():
    (here / name).write_bytes(data)
