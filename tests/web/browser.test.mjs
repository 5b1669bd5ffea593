// Every browser test in one run, so that one Chromium serves them all
// (each case in a fresh context of it): the page (page.test.mjs), then the
// game in it (game.test.mjs). Either file also runs alone.
import "./page.test.mjs";
import "./game.test.mjs";
