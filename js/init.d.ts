// numerant/init's declarations where a resolver reads no "exports" map
// (TypeScript's node10 resolution): the package's own.
export * from './index.js';
