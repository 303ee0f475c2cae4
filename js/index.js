// numerant for JavaScript, as an ES module: ready when its import is, so
// that every function can be called at once (the one line
// `import { convert } from 'numerant'`, in node and in browsers alike).
//
//   import { convert, run } from 'numerant';
//   convert(10, 2, '14.5');        // '1110.1'
//   run(['10', '2', '14.5']);      // { stdout: '(10) : 14.5 -> (2) : 1110.1\n', stderr: '', status: 1 }
import { ready } from './api.js';

export * from './api.js';
await ready();
