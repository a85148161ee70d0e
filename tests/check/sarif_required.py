#!/usr/bin/env python3
"""Checks that a file is SARIF 2.1.0 as code-scanning tools read it: the fields that the
format's schema requires, with their types, and the values it allows. Prints what is wrong
and exits 1, or exits 0. Used by the check's tests, which have no network to fetch the
schema itself."""
import json
import sys


def fail(why):
    print(why)
    sys.exit(1)


def need(obj, key, kind, where):
    if not isinstance(obj, dict) or key not in obj:
        fail(f"{where}: no {key}")
    if not isinstance(obj[key], kind):
        fail(f"{where}.{key}: not {kind.__name__}")
    return obj[key]


def main(path):
    with open(path, encoding="utf-8") as f:
        log = json.load(f)
    if need(log, "version", str, "log") != "2.1.0":
        fail("log.version: not 2.1.0")
    for r, run in enumerate(need(log, "runs", list, "log")):
        where = f"runs[{r}]"
        driver = need(need(run, "tool", dict, where), "driver", dict, where + ".tool")
        need(driver, "name", str, where + ".tool.driver")
        rules = {need(rule, "id", str, "rule") for rule in driver.get("rules", [])}
        for i, result in enumerate(run.get("results", [])):
            at = f"{where}.results[{i}]"
            message = need(result, "message", dict, at)
            if not isinstance(message.get("text"), str) and not isinstance(message.get("id"), str):
                fail(at + ".message: neither text nor id")
            if result.get("level", "warning") not in ("none", "note", "warning", "error"):
                fail(at + ".level: not none, note, warning or error")
            if "ruleId" in result and result["ruleId"] not in rules:
                fail(at + ".ruleId: not among the driver's rules")
            for j, location in enumerate(result.get("locations", [])):
                physical = need(location, "physicalLocation", dict, f"{at}.locations[{j}]")
                need(need(physical, "artifactLocation", dict, "physicalLocation"), "uri", str,
                     "artifactLocation")
                region = physical.get("region", {})
                for key in ("startLine", "startColumn"):
                    if key in region and (not isinstance(region[key], int) or region[key] < 1):
                        fail(f"{at}.region.{key}: not an integer from 1")


if __name__ == "__main__":
    main(sys.argv[1])
