"""End-to-end checks of the Regex Builder in the real application: the live
test in the scanner's own engine (test_pattern), warnings and the scanner's
refusals, saving into the shared pattern list that Sanitize scans with and
local storage keeps across a restart, and how the view looks in both themes."""
import json
import os
import re
import time
import unittest

from desktop import wait_for
from test_interface import BACKSPACE, SELECT_ALL, SHOTS, InterfaceCase
from webdriver import WebDriver

BUILD_DIR = os.environ["QUILLET_BUILD_DIR"]
UUID = re.compile(r"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")

BUILDER = """
const q = (s) => document.querySelector(s);
const text = (s) => { const e = q(s); return e ? e.textContent : null; };
const all = (s) => [...document.querySelectorAll(s)].map((e) => e.textContent);
return {
  pattern: q('#regex-pattern') && q('#regex-pattern').value,
  patternBorder: q('#regex-pattern') && getComputedStyle(q('#regex-pattern')).borderTopColor,
  error: text('.regex-error'),
  warnings: all('.regex-warning'),
  status: text('.regex-status'),
  matches: text('.regex-matches'),
  marked: all('.regex-highlight mark'),
  details: document.querySelectorAll('.regex-details > li').length,
  saved: all('.regex-saved-label'),
  saveButton: text('.regex-save'),
  errorColor: q('.regex-error') && getComputedStyle(q('.regex-error')).color,
};
"""


class RegexBuilderCase(InterfaceCase):
    def setUp(self):
        super().setUp()
        self.press("Regex Builder")
        wait_for(lambda: self.snapshot()["view"] == "Regex Builder")

    def builder(self):
        return self.driver.execute(BUILDER)

    def replace(self, selector, text):
        field = self.driver.find(selector)
        self.driver.send_keys(field, SELECT_ALL)
        self.driver.send_keys(field, BACKSPACE + text)

    def set_value(self, selector, text):
        """For text WebDriver cannot type (characters beyond the BMP): set it and report the edit."""
        self.driver.execute("const field = document.querySelector(arguments[0]); field.value = arguments[1];"
                            "field.dispatchEvent(new Event('input', {bubbles: true}))", selector, text)

    def save_enabled(self):
        wait_for(lambda: self.driver.execute("return !document.querySelector('.regex-save').disabled"),
                 what="the save button")

    def settled(self, check, what):
        return wait_for(lambda: (lambda b: b if check(b) else None)(self.builder()), what=what)

    def stored_patterns(self):
        return json.loads(self.driver.execute("return localStorage.getItem('quillet_custom_patterns')") or "[]")

    def stored_once(self, check, what):
        """The stored list once it passes `check`; the page writes it just after rendering."""
        return wait_for(lambda: (lambda p: p if check(p) else None)(self.stored_patterns()), what=what)


class LiveTestTests(RegexBuilderCase):
    def test_the_first_snippet_is_tested_on_its_sample(self):
        page = self.settled(lambda b: b["marked"], "the first test")
        self.assertEqual(page["marked"], ["dana.whitfield@northwind-labs.com", "dana+news@example.co.uk"])
        self.assertEqual(page["matches"].strip().lower(), "matches (2)")
        self.assertEqual(page["warnings"], [])

    def test_six_hundred_matches_show_the_cap(self):
        self.replace("#regex-test", "a" * 600)
        self.replace("#regex-pattern", "a")
        page = self.settled(lambda b: b["matches"] and "+" in b["matches"], "the capped count")
        self.assertEqual(page["matches"].strip().lower(), "matches (500+)")
        self.assertEqual(len(page["marked"]), 500)
        self.assertEqual(self.builder()["details"], 50)

    def test_look_around_and_back_references_show_the_scanners_refusal(self):
        self.replace("#regex-test", "foobar aa")
        self.replace(".regex-label", "Refused")
        lookaround = "Uses lookahead/lookbehind — the desktop scanner's regex engine doesn't support these."
        backreference = "Uses a backreference (\\1, \\2, …) — the desktop scanner's regex engine doesn't support these either."
        for pattern, plain, detail in (("foo(?=bar)", lookaround, "regex: look-ahead is not supported"),
                                       ("(?<=foo)bar", lookaround, "regex: look-behind is not supported"),
                                       ("(a)\\1", backreference, "regex: back-references are not supported")):
            with self.subTest(pattern=pattern):
                self.replace("#regex-pattern", pattern)
                page = self.settled(lambda b: (b["error"] or "").startswith(plain + " (" + detail),
                                    "the scanner's refusal in plain words")
                self.assertEqual((page["marked"], page["warnings"]), ([], []))
                self.assertTrue(self.driver.execute("return document.querySelector('.regex-save').disabled"))

    def test_non_ascii_text_is_marked_where_the_scanner_matched(self):
        # Byte offsets from the engine become the page's UTF-16 offsets: a
        # two-byte and a four-byte character before the match, and \b
        # seeing é as a word character.
        self.set_value("#regex-test", "é😀 ORD-12345 éx x")
        self.replace("#regex-pattern", "ORD-\\d{5}|\\bx")
        page = self.settled(lambda b: b["marked"], "the marks")
        self.assertEqual(page["marked"], ["ORD-12345", "x"])
        self.assertEqual(self.driver.execute(
            "return [...document.querySelector('.regex-highlight').childNodes].map((n) => n.textContent)"),
            ["é😀 ", "ORD-12345", " éx ", "x"])

    def test_a_catastrophic_pattern_does_not_stall_the_page(self):
        # The scanner's engine is linear, so this answers at once and the
        # page stays responsive while it runs off the window's thread.
        self.replace("#regex-pattern", "(a+)+$")
        self.set_value("#regex-test", "a" * 30 + "b")
        page = self.settled(lambda b: b["warnings"] and b["matches"].strip().lower() == "matches", "the answer")
        self.assertEqual(page["marked"], [])

    def test_a_syntax_error_replaces_the_warnings_and_blocks_saving(self):
        self.replace("#regex-pattern", "(a+)+(")
        page = self.settled(lambda b: b["error"], "the syntax error")
        self.assertTrue(page["error"].startswith("The scanner can't use this pattern: regex: "))
        self.assertEqual(page["warnings"], [])
        self.assertEqual(page["marked"], [])
        self.assertEqual(page["patternBorder"], page["errorColor"])
        self.replace(".regex-label", "Broken")
        self.assertTrue(self.driver.execute("return document.querySelector('.regex-save').disabled"))
        self.replace("#regex-pattern", "(a+)+")
        page = self.settled(lambda b: b["error"] is None and b["warnings"], "the warning")
        self.assertTrue(page["warnings"][0].startswith("⚠ This has a quantifier"))


class BuildingTests(RegexBuilderCase):
    def test_an_example_becomes_the_pattern_with_its_flags(self):
        self.replace(".example-input", "ab12")
        wait_for(lambda: self.driver.execute("return [...document.querySelectorAll('.run-text')]"
                                             ".map((e) => e.textContent)") == ["ab", "12"], what="the runs")
        self.driver.click(self.driver.find_all(".run-toggle")[1])
        self.driver.click(self.driver.find("//label[normalize-space()='Whole word only']/input", using="xpath"))
        self.driver.click(self.driver.find("//label[normalize-space()='Ignore case']/input", using="xpath"))
        wait_for(lambda: self.driver.execute("return document.querySelector('.generated-pattern').textContent")
                 == "\\b[a-z]{2}\\d+\\b", what="the generated pattern")
        self.replace("#regex-test", "AB1234 xab12 cd7")
        self.press("Use This Pattern ↑")
        page = self.settled(lambda b: b["marked"] == ["AB1234", "cd7"], "the generated pattern's matches")
        self.assertEqual(page["pattern"], "\\b[a-z]{2}\\d+\\b")
        self.assertEqual(self.driver.execute("return [...document.querySelectorAll('.regex-flag.is-active')]"
                                             ".map((e) => e.textContent)"), ["i"])

    def test_a_snippet_fills_pattern_label_and_sample(self):
        self.driver.click(self.driver.find("//summary[normalize-space()='Snippet Library']", using="xpath"))
        self.driver.click(self.driver.find("//button[span[normalize-space()='US ZIP Code']]", using="xpath"))
        page = self.settled(lambda b: b["marked"] == ["94103", "94103-1234"], "the snippet's matches")
        self.assertEqual(page["pattern"], "\\b\\d{5}(?:-\\d{4})?\\b")
        self.assertEqual(self.driver.execute("return document.querySelector('.regex-label').value"), "US ZIP Code")


class SavingTests(RegexBuilderCase):
    def save(self, pattern, label):
        """Saves the typed pattern, answering Save's question for the field (the builder shows another)."""
        self.replace("#regex-pattern", pattern)
        self.replace(".regex-label", label)
        self.save_enabled()
        self.driver.click(self.driver.find(".regex-save"))
        self.answer("The pattern field:")

    def answer(self, choice):
        button = "//div[contains(@class,'regex-question')]/button[starts-with(normalize-space(), '%s')]" % choice
        wait_for(lambda: self.driver.execute(
            "return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue !== null", button),
            what="Save's question")
        self.driver.click(self.driver.find(button, using="xpath"))

    def test_with_two_patterns_on_screen_save_asks_which_and_stores_that_one(self):
        # The field holds the first snippet's e-mail pattern; the example builder shows its own.
        built = self.driver.execute("return document.querySelector('.generated-pattern').textContent")
        self.assertNotEqual(built, self.builder()["pattern"])
        self.replace(".regex-label", "Ticket")
        self.save_enabled()
        self.driver.click(self.driver.find(".regex-save"))
        self.answer("Built from the example:")
        page = self.settled(lambda b: b["status"], "the saved status")
        self.assertEqual(page["status"], 'Saved — "Ticket" is active in Sanitize.')
        [stored] = self.stored_once(lambda p: len(p) == 1, "the stored pattern")
        self.assertEqual((stored["label"], stored["pattern"]), ("Ticket", built))

    def test_a_pattern_that_matches_empty_text_is_saved_only_when_confirmed(self):
        self.replace("#regex-pattern", "x*")
        self.replace(".regex-label", "Box code")
        page = self.settled(lambda b: b["warnings"], "the warning")
        self.assertIn("⚠ This pattern can match empty text, so it would put a placeholder between every character.",
                      page["warnings"])
        self.save_enabled()
        self.driver.click(self.driver.find(".regex-save"))
        self.answer("The pattern field:")
        self.answer("Cancel")
        self.assertEqual(self.stored_patterns(), [])
        # The field was chosen once; now only the warning is asked about.
        self.driver.click(self.driver.find(".regex-save"))
        self.answer("Save Anyway")
        self.stored_once(lambda p: [e["pattern"] for e in p] == ["x*"], "the confirmed pattern")

    def test_saving_twice_keeps_one_pattern_and_says_updated(self):
        self.save("ORD-\\d{5}", "Order Ref")
        page = self.settled(lambda b: b["status"], "the saved status")
        self.assertEqual(page["status"], 'Saved — "Order Ref" is active in Sanitize.')
        self.assertEqual(page["saveButton"], "Update Pattern")
        [first] = self.stored_once(lambda p: len(p) == 1, "the stored pattern")
        self.assertRegex(first["id"], UUID)
        self.assertEqual(first, {"id": first["id"], "label": "Order Ref", "pattern": "ORD-\\d{5}"})

        self.driver.click(self.button("i"))
        # New flags are tested by the scanner before the pattern may be saved.
        wait_for(lambda: self.driver.execute("return [...document.querySelectorAll('.regex-flag.is-active')]"
                                             ".map((e) => e.textContent)") == ["i"], what="the flag")
        self.save_enabled()
        self.driver.click(self.driver.find(".regex-save"))
        page = self.settled(lambda b: b["status"].startswith("Updated"), "the updated status")
        self.assertEqual(page["status"], 'Updated — "Order Ref" is active in Sanitize.')
        self.assertEqual(self.stored_once(lambda p: p[0].get("flags"), "the stored flags"),
                         [{**first, "flags": "i"}])
        self.assertEqual(page["saved"], ["Order Ref"])

    def test_deleting_the_edited_pattern_starts_a_new_one(self):
        self.save("ORD-\\d{5}", "Order Ref")
        self.settled(lambda b: b["status"], "the saved status")
        self.driver.click(self.button("delete"))
        page = self.settled(lambda b: b["saved"] == [], "the list to empty")
        self.assertEqual((page["pattern"], page["saveButton"]), ("", "Save as Custom Pattern"))
        self.assertEqual(self.driver.execute("return document.querySelector('.regex-label').value"), "")
        wait_for(lambda: self.stored_patterns() == [], what="the stored list to empty")

    def test_zz_a_saved_pattern_labels_findings_in_sanitize_and_survives_a_restart(self):
        self.save("ORD-\\d{5}", "Order Ref")
        self.settled(lambda b: b["status"], "the saved status")
        stored = self.stored_once(lambda p: len(p) == 1, "the stored pattern")
        self.press("← Back to Sanitize")
        wait_for(lambda: self.snapshot()["view"] == "Sanitize")
        text = "ship ORD-12345 today"
        page = self.enter(text, customPatterns=stored)
        self.assertEqual(page["chips"], ["Order Ref × 1"])
        self.assertEqual(page["patternLine"], "1 custom pattern active.")

        type(self).driver.quit()
        type(self).driver = WebDriver(os.path.join(BUILD_DIR, "quillet-automation"))
        self.load()
        self.assertEqual(self.stored_patterns(), stored)
        page = self.enter(text, customPatterns=stored)
        self.assertEqual(page["chips"], ["Order Ref × 1"])


class LookTests(RegexBuilderCase):
    def shoot(self, name):
        # Past the theme's colour transition, with two frames painted.
        time.sleep(0.3)
        self.driver.execute_async("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
        with open(os.path.join(SHOTS, name + ".png"), "wb") as f:
            f.write(self.driver.screenshot_png())

    def test_the_view_in_both_themes(self):
        os.makedirs(SHOTS, exist_ok=True)
        # Marks, a warning and a named group all at once.
        self.replace("#regex-pattern", "(?<user>[\\w.+]+)@([\\w-]+\\.)+")
        self.settled(lambda b: b["warnings"] and len(b["marked"]) == 2, "marks and the warning")
        for theme in ("dark", "light"):
            with self.subTest(theme=theme):
                if self.snapshot()["theme"] != theme:
                    self.driver.click(self.driver.find(".theme-button"))
                wait_for(lambda: self.snapshot()["theme"] == theme)
                self.shoot(f"regex-builder-{theme}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
