# Reads a drawing that KiV wrote with ezdxf, audits it and prints one line:
# the version, the audit's errors and fixes, and the model space entities by
# type. Exits 1 when ezdxf cannot read it or its audit finds an error.
import sys

import ezdxf

try:
    doc = ezdxf.readfile(sys.argv[1])
except Exception as e:  # any failure to read is the writer's fault
    print("unreadable:", type(e).__name__, e)
    sys.exit(1)
auditor = doc.audit()
counts = {}
for e in doc.modelspace():
    counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
print(doc.dxfversion, "errors", len(auditor.errors), "fixes", len(auditor.fixes),
      " ".join(f"{k}={v}" for k, v in sorted(counts.items())))
for err in auditor.errors:
    print("  error:", err.message)
for fix in auditor.fixes:
    print("  fix:", fix.message)
sys.exit(1 if auditor.has_errors else 0)
