/// <reference types="vitest/config" />
import { defineConfig } from "vite";

export default defineConfig({
  // Absolute URLs: the page is quillet://localhost/ and every unknown path
  // serves index.html, so relative URLs would break below a nested route.
  base: "/",
  esbuild: {
    jsx: "automatic",
    jsxImportSource: "preact",
  },
  build: {
    // The embedder takes whatever lands in the output directory; keep it to
    // index.html, favicon.png and one hashed script and style sheet.
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    sourcemap: false,
    reportCompressedSize: false,
  },
  test: {
    environment: "node",
    include: ["src/**/*.test.ts"],
  },
});
