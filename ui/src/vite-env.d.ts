/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** Host of the update site, set by the CMake build. */
  readonly VITE_UPDATE_HOST?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
