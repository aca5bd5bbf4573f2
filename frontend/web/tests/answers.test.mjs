// The answer check in the page: the table of typed texts that the desktop's tests play too
// (tests/content/answer_cases.json). Every row, played by the core on the answer slots the
// built-in pack gives level 1 (tovi_answer_case), gives the row's outcome; and every row of the
// built-in pack's own compare, typed into the level's field in a new game, does what the row
// says: the level clears, the wrong-answer message shows, or nothing happens.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { withBrowser, phonePage, openGame, state, tap, waitFor, openFirstLevel } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const TABLE = JSON.parse(fs.readFileSync(
  path.join(here, "..", "..", "..", "tests", "content", "answer_cases.json"), "utf8"));

const env = withBrowser();

test("the core gives every row of the table its outcome", async (t) => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  for (const row of TABLE.cases) {
    await t.test(row.name, async () => {
      const outcome = await page.evaluate((r) => window.tovi.core.module.ccall(
        "tovi_answer_case", "string", ["string"], [JSON.stringify(r)]), row);
      assert.equal(outcome, row.outcome, JSON.stringify(row.typed));
    });
  }
  assert.deepEqual(page.errors, []);
  await page.close();  // one tab plays at a time
});

test("typed into level 1, each row of the built-in pack does what it says", async (t) => {
  for (const row of TABLE.cases.filter((r) => r.compare === undefined)) {
    await t.test(row.name, async () => {
      const context = await env.browser.createBrowserContext();  // a new game
      try {
        const page = await phonePage(context);
        await openGame(page, env.server.url);
        const input = await openFirstLevel(page);
        if (row.typed !== "") await input.type(row.typed);
        assert.equal(await input.evaluate((e) => e.value), row.typed, "the field holds the text");
        await tap(page, "Levels/L1/Answer");
        if (row.outcome === "clears") {
          await waitFor(page, "Feedback", "That's the answer!");
          assert.equal((await state(page)).counters.count, 2);
        } else if (row.outcome === "wrong") {
          await waitFor(page, "Feedback", "Think about it again!");
          assert.equal((await state(page)).counters.count, 1);
        } else {
          // The press has been handled once a frame has passed after it.
          await page.evaluate(() => window.tovi.core.command({ cmd: "frames", n: 2 }));
          const after = await state(page);
          assert.equal(after.counters.count, 1);
          const feedback = after.objects.find((o) => o.path === "Feedback");
          assert.ok(!feedback || !feedback.text, `no message: ${JSON.stringify(feedback)}`);
        }
        assert.deepEqual(page.errors, []);
      } finally {
        await context.close();
      }
    });
  }
});
